// The key reader of the screen service with no field editor over it: each key as it comes, with
// the clock line kept and idle blanking, for the key test program.
#pragma once

#include "screen/control_block.h"
#include "screen/service.h"

namespace screen {

struct RawKeys {
    static ScreenService::Key wait(ScreenService& service, ControlBlock& block) {
        return service.readKey(block, block.currentField());
    }
};

}  // namespace screen
