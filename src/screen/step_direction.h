// Which way a field that steps through values is asked to step when its input ends.
#pragma once

#include <cstdint>

#include "platform/dos_keys.h"

namespace screen {

// -1 back (PgUp, or '-' typed), +1 on (PgDn, or '+' typed), 0 for any other ending.
constexpr int stepDirection(int endingKey, std::uint8_t selection) {
    if (endingKey == dos::kPageUp || selection == '-') return -1;
    if (endingKey == dos::kPageDown || selection == '+') return +1;
    return 0;
}

}  // namespace screen
