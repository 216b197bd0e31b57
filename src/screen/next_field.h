// Which field a form step moves to after its current field ended.
#pragma once

#include "screen/control_block.h"

namespace screen {

// The next field after field `current` ended with `key`, the cursor then standing at (row,
// column). A form without any input field stays on the current field.
int nextField(const ControlBlock& block, int current, int key, std::uint8_t selection, int row,
              int column);

}  // namespace screen
