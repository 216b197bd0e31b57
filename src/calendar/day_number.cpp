/*
 * Wraps the arithmetic of days.h: LOTUSDTE and GREGDATE fill the caller's references, while
 * dayNumberOf and dateOf call them and return the results by value.
 */
#include "calendar/day_number.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "calendar/names.h"

namespace calendar {

int LOTUSDTE(const DateRecord& date, const TimeRecord& time, DayNumber& dayNumber) {
    dayNumber = dayNumberFrom(date, time);
    return 0;
}

int GREGDATE(DateRecord& date, TimeRecord& time, DateText& text, DayNumber dayNumber) {
    splitDayNumber(dayNumber, date, time);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d  %.9s", date.month % 100, date.day % 100,
                  date.year % 10000, calendarWeekdayName(weekdayOf(dayNumber)).data());
    text.fill(' ');
    // DateText has no terminating zero: the blanks filled in first cover what a short text leaves,
    // and the minimum cuts a longer one at 21 characters.
    std::memcpy(text.data(), buffer, std::min(std::strlen(buffer), text.size()));
    return 0;
}

// Each part is narrowed to 16 bits before it carries: day 0 of March gives the last day of
// February.
DayNumber dayNumberOf(int year, int month, int day, int hours, int minutes, int seconds,
                      int hundredths) {
    DayNumber n = 0;
    LOTUSDTE({static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
              static_cast<std::int16_t>(day)},
             {static_cast<std::int16_t>(hours), static_cast<std::int16_t>(minutes),
              static_cast<std::int16_t>(seconds), static_cast<std::int16_t>(hundredths)},
             n);
    return n;
}

MomentParts dateOf(DayNumber dayNumber) {
    MomentParts result;
    GREGDATE(result.date, result.time, result.text, dayNumber);
    return result;
}

}  // namespace calendar
