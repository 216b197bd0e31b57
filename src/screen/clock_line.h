// The clock line that every screen keeps in a corner: fourteen formats of one or two lines.
#pragma once

#include <string>

#include "platform/platform.h"
#include "screen/clock_format.h"

namespace screen {

struct ClockLines {
    std::string first;
    std::string second;  // empty for one-line formats
};

// The texts of a clock format at a moment; kNone, or a number outside the formats, shows
// nothing.
ClockLines clockLines(ClockFormat format, const platform::ClockTime& t);

// How often the clock line of a format changes: a second, or often enough for its hundredths
// to be seen running.
int clockStepMilliseconds(ClockFormat format);

namespace clock_text {
std::string t12(const platform::ClockTime& t);
std::string t12d(const platform::ClockTime& t);
std::string t24(const platform::ClockTime& t);
std::string t24d(const platform::ClockTime& t);
std::string t24h(const platform::ClockTime& t);
std::string longDate(const platform::ClockTime& t);
std::string shortDate(const platform::ClockTime& t);
std::string dayName(const platform::ClockTime& t);
}  // namespace clock_text

}  // namespace screen
