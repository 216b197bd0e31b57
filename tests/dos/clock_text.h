// Clocks as text in the ZONE-FIX tests: "2026-10-25 02:00:30".
#pragma once

#include <cstdio>
#include <string>

#include "dos/decision.h"

namespace zonefix::testing {

// Expects all six numbers: sscanf stops at the first that does not fit and the rest stay 0, with
// no error reported. Hundredths are always 0.
inline Clock clockOf(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    Clock clock;
    clock.date = {static_cast<int16_t>(y), static_cast<int16_t>(mo), static_cast<int16_t>(d)};
    clock.time = {static_cast<int16_t>(h), static_cast<int16_t>(mi), static_cast<int16_t>(s), 0};
    return clock;
}

// Hundredths are left out, so clocks that differ only there give the same text.
inline std::string textOf(const Clock& c) {
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.date.year, c.date.month,
                  c.date.day, c.time.hours, c.time.minutes, c.time.seconds);
    return text;
}

}  // namespace zonefix::testing
