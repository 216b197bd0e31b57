// WAIT_SS_H_KEY_PRESSED: waits until a number of tenths of a second has passed on the clock or
// a key is pressed, whichever comes first; the key is used up.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace calendar {

int WAIT_SS_H_KEY_PRESSED(platform::Platform& platform, const std::int16_t& tenths);

}  // namespace calendar
