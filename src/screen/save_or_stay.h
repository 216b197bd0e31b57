// How a screen ends with F7: the save it made ends it, or the screen stays open so that
// nothing the user changed is lost.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "screen/control_block.h"
#include "screen/service.h"
#include "screen/text_item.h"

namespace screen {

// `failure` is empty when the save went through: true, the screen ends. Otherwise the help
// line says why, the speaker beeps and the cursor stays on the field, to try again with F7 or
// leave with Escape.
inline bool saveOrStay(ScreenService& service, ControlBlock& block,
                       std::span<std::uint8_t> helpLine, std::string_view failure) {
    if (failure.empty()) return true;
    setText(helpLine, failure);
    service.beep();
    block.next = block.current;
    return false;
}

}  // namespace screen
