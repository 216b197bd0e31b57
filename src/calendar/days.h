// The day-number arithmetic that tlv and the DOS companion ZONE-FIX share: days from 1 January
// 1900 (day 1) with the time of day as a six-digit fraction, held as an integer count of
// millionths of a day. Freestanding: no allocation, no exceptions, no library but the
// compiler's own <stdint.h>, so that the same source builds for the host and for 16-bit DOS.
#pragma once

#include <stdint.h>

namespace calendar {

using DayNumber = int64_t;  // millionths of a day
constexpr DayNumber kOneDay = 1'000'000;
constexpr DayNumber kOneHour = 41'667;  // 0.041667
constexpr DayNumber kOneMinute = 694;   // 0.000694
// Added before showing a moment to the minute: six decimals put 02:00 a few hundredths of a
// second before it, and the nearest minute is what is meant.
constexpr DayNumber kHalfMinute = kOneDay / (2 * 24 * 60);

// The layouts that the DOS get-date and get-time services fill.
struct DateRecord {
    int16_t year = 0;
    int16_t month = 0;
    int16_t day = 0;
};
struct TimeRecord {
    int16_t hours = 0;
    int16_t minutes = 0;
    int16_t seconds = 0;
    int16_t hundredths = 0;
};

// Rounds num / den to the nearest integer, a half going up, for any signs.
int64_t roundedDivide(int64_t num, int64_t den);
int64_t floorDivide(int64_t num, int64_t den);

// Date and time to a day number. Days and months out of range carry as on a calendar (day 0 is
// the last day of the month before, month 13 January of the next year), hours beyond 0-23 or
// negative carry into the next or previous day.
DayNumber dayNumberFrom(const DateRecord& date, const TimeRecord& time);

// The whole day of a date (the day number of its midnight, in days), days and months carried
// as above; and the day number of a time on such a day. dayNumberFrom is the two in one.
int32_t wholeDayOf(const DateRecord& date);
DayNumber dayNumberAt(int32_t wholeDay, const TimeRecord& time);

// The weekday of a whole day, counted as weekdayOf counts it.
int weekdayOfDay(int32_t wholeDay);

// A day number back to its date and its time of day (by successive truncation).
void splitDayNumber(DayNumber dayNumber, DateRecord& date, TimeRecord& time);

// A weekday is counted three ways, each at its own boundary, and converted only here:
// - the calendar (weekdayOf): 0 Saturday, 1 Sunday ... 6 Friday, as day 0 was a Saturday;
// - a rule's words (the rules file, the rule screens): 1 Sunday ... 7 Saturday;
// - the clock (DOS's get-date, tm_wday, POSIX TZ rules): 0 Sunday ... 6 Saturday.
constexpr int kCalendarSaturday = 0, kCalendarSunday = 1;
constexpr int kRuleSunday = 1, kRuleSaturday = 7;
constexpr int kClockSunday = 0, kClockSaturday = 6;

// The calendar's count of a rule word's weekday (Saturday, 7, is the calendar's 0; any word,
// even one out of range, gives one of the seven).
constexpr int calendarWeekdayOfRule(int ruleWeekday) {
    return ((ruleWeekday % 7) + 7) % 7;
}
// The clock's count of the calendar's weekday.
constexpr int clockWeekdayOf(int calendarWeekday) {
    return (calendarWeekday - kCalendarSunday + 7) % 7;
}
static_assert(calendarWeekdayOfRule(kRuleSaturday) == kCalendarSaturday);
static_assert(calendarWeekdayOfRule(kRuleSunday) == kCalendarSunday);
static_assert(clockWeekdayOf(kCalendarSaturday) == kClockSaturday);
static_assert(clockWeekdayOf(kCalendarSunday) == kClockSunday);

// The weekday of a day number, counted as the calendar counts it: 0 Saturday, 1 Sunday ...
// 6 Friday.
int weekdayOf(DayNumber dayNumber);

// The date a whole number of days after (or before) a date.
DateRecord datePlusDays(const DateRecord& date, int days);

// A date and time of day as DOS gave them, an hour of 24 or more rolled into the days after
// (DOSBox 0.74 answers 24:00:11 after midnight with the day before's date): the days the date
// moved on, 0 for a time of day in range.
int rollPastMidnight(DateRecord& date, TimeRecord& time);

}  // namespace calendar
