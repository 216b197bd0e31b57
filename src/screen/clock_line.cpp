/*
 * Turns a clock reading into the one or two texts of a clock format. clockLines finds the format's
 * row in a table that names a line kind for the first and the second line, and textOf passes each
 * kind to its function in clock_text. The refresh interval comes from the same table row, so it
 * follows what the first line shows. Nothing is kept between calls.
 */
#include "screen/clock_line.h"

#include "calendar/names.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace screen {
namespace {

// The clock's weekday counts as the names do, from Sunday.
std::string_view dayOf(const platform::ClockTime& t) {
    // The double modulo keeps the index in 0 to 6 even for a negative weekday: -1 gives 6.
    return calendar::kWeekdayNames[static_cast<std::size_t>((t.weekday % 7 + 7) % 7)];
}

std::string_view monthOf(const platform::ClockTime& t) {
    // A month outside 1 to 12 takes the first name, so the index stays within the table.
    const int m = (t.month >= 1 && t.month <= 12) ? t.month : 1;
    return calendar::kMonthNames[static_cast<std::size_t>(m - 1)];
}

std::string two(int v) {
    char buffer[8];
    // Wraps into 0 to 99, so the text is two characters long for every value: 100 gives "00" and
    // -5 gives "95".
    std::snprintf(buffer, sizeof buffer, "%02d", (v % 100 + 100) % 100);
    return buffer;
}

std::string padded(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

enum class Line { kNone, kT12, kT12D, kT24, kT24D, kT24H, kLong, kShort, kDay };

// The position in kFormats is the ClockFormat number, so a new format must be added at the same
// place in both.
struct Format {
    Line first, second;
};

// By format number, kNone first.
constexpr std::array<Format, 15> kFormats = {{
    {Line::kNone, Line::kNone},
    {Line::kT12, Line::kNone},
    {Line::kT24, Line::kNone},
    {Line::kT12, Line::kLong},
    {Line::kT24, Line::kLong},
    {Line::kT12D, Line::kLong},
    {Line::kT24D, Line::kLong},
    {Line::kT12, Line::kShort},
    {Line::kT24, Line::kShort},
    {Line::kT12D, Line::kShort},
    {Line::kT24D, Line::kShort},
    {Line::kT12, Line::kDay},
    {Line::kT24, Line::kDay},
    {Line::kT24H, Line::kNone},
    {Line::kT12D, Line::kNone},
}};

std::string textOf(Line line, const platform::ClockTime& t) {
    using namespace clock_text;
    switch (line) {
        case Line::kT12:
            return t12(t);
        case Line::kT12D:
            return t12d(t);
        case Line::kT24:
            return t24(t);
        case Line::kT24D:
            return t24d(t);
        case Line::kT24H:
            return t24h(t);
        case Line::kLong:
            return longDate(t);
        case Line::kShort:
            return shortDate(t);
        case Line::kDay:
            return dayName(t);
        case Line::kNone:
            break;
    }
    return "";
}

}  // namespace

namespace clock_text {

std::string t12(const platform::ClockTime& t) {
    // Hour 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 1 PM.
    const int dial = t.hour == 0 ? 12 : t.hour > 12 ? t.hour - 12 : t.hour;
    return two(dial) + ":" + two(t.minute) + ":" + two(t.second) + (t.hour < 12 ? " AM " : " PM ");
}
std::string t12d(const platform::ClockTime& t) {
    // t12 already ends in a blank, so the weekday's first three characters follow directly.
    return t12(t) + std::string(dayOf(t).substr(0, 3));
}
std::string t24(const platform::ClockTime& t) {
    return two(t.hour) + ":" + two(t.minute) + ":" + two(t.second) + " ";
}
std::string t24d(const platform::ClockTime& t) {
    return two(t.hour) + ":" + two(t.minute) + ":" + two(t.second) + " " +
           std::string(dayOf(t).substr(0, 3));
}
std::string t24h(const platform::ClockTime& t) {
    return two(t.hour) + ":" + two(t.minute) + ":" + two(t.second) + "." + two(t.hundredths) + " ";
}
std::string longDate(const platform::ClockTime& t) {
    std::string_view month = monthOf(t);
    // Trailing blanks of the name are cut, leaving a single blank before the day's field.
    month = month.substr(0, month.find_last_not_of(' ') + 1);
    char day[4];
    std::snprintf(day, sizeof day, "%2d", (t.day % 100 + 100) % 100);
    char year[8];
    std::snprintf(year, sizeof year, "%04d", (t.year % 10000 + 10000) % 10000);
    // A nine-letter month gives 9 + 1 + 2 + 2 + 4 = 18 characters; shorter dates are filled up so
    // that they overwrite a longer one on the screen.
    return padded(std::string(month) + " " + day + ", " + year, 18);
}
std::string shortDate(const platform::ClockTime& t) {
    return two(t.month) + "/" + two(t.day) + "/" + two(t.year % 100);
}
std::string dayName(const platform::ClockTime& t) {
    return std::string(dayOf(t));
}

}  // namespace clock_text

namespace {

// The format's lines, or none for a number outside the table.
const Format* formatOf(ClockFormat format) {
    // A negative number becomes a huge unsigned one, so the single comparison refuses it too.
    const auto number = static_cast<std::size_t>(format);
    return number < kFormats.size() ? &kFormats[number] : nullptr;
}

}  // namespace

ClockLines clockLines(ClockFormat format, const platform::ClockTime& t) {
    const Format* found = formatOf(format);
    if (!found || format == ClockFormat::kNone) return {};
    const Format& f = *found;
    return {textOf(f.first, t), textOf(f.second, t)};
}

}  // namespace screen

namespace screen {

int clockStepMilliseconds(ClockFormat format) {
    const Format* found = formatOf(format);
    const bool hundredths = found && found->first == Line::kT24H;
    // Hundredths cannot be shown every hundredth: 25 times a second looks like a running clock.
    return hundredths ? 40 : 1000;
}

}  // namespace screen
