#include "calendar/rule_moments.h"

namespace calendar {
namespace {

// Whether a moment lies in the daylight-saving period from begin up to last (both included).
// A rule whose begin comes later in the year than its end spans the turn of the year (the
// southern hemisphere): the period runs from the begin to the end of the year and from the
// start of the year up to the end. A rule whose two moments are the same has no period at
// all (else the moment itself would count as daylight time).
bool inPeriod(DayNumber moment, ChangeMoments changes, DayNumber last) {
    if (noDaylightTime(changes)) return false;
    if (changes.begin <= changes.end) return moment <= last && moment >= changes.begin;
    return moment >= changes.begin || moment <= last;
}

}  // namespace

int yearOf(DayNumber dayNumber) {
    DateRecord date;
    TimeRecord time;
    splitDayNumber(dayNumber, date, time);
    return date.year;
}

DayNumber changeMoment(int month, int ordinal, int weekday, int hour, int minute, int year) {
    DateRecord start{static_cast<int16_t>(year), static_cast<int16_t>(month),
                     static_cast<int16_t>(7 * ordinal + 1)};
    if (ordinal >= 5) start = {static_cast<int16_t>(year), static_cast<int16_t>(month + 1), 1};
    const int32_t day = wholeDayOf(start);
    // Back to the wanted weekday: at least one day, at most seven, whatever the rule holds.
    const int behind = (weekdayOfDay(day) - calendarWeekdayOfRule(weekday) + 6) % 7 + 1;
    return dayNumberAt(day - behind,
                       {static_cast<int16_t>(hour), static_cast<int16_t>(minute), 0, 0});
}

ChangeMoments changeMoments(const DaylightRule& rule, int year) {
    const int16_t* w = rule.words;
    return {changeMoment(w[kBeginMonth], w[kBeginOrdinal], w[kBeginWeekday], w[kBeginHour],
                         w[kBeginMinute], year),
            changeMoment(w[kEndMonth], w[kEndOrdinal], w[kEndWeekday], w[kEndHour], w[kEndMinute],
                         year)};
}

bool daylightAtStandardTime(const DaylightRule& rule, DayNumber standard) {
    const ChangeMoments changes = changeMoments(rule, yearOf(standard));
    // The end is given in daylight-saving time; one hour earlier is the same moment in standard.
    return inPeriod(standard, changes, changes.end - kOneHour);
}

bool daylightAtLocalTime(const DaylightRule& rule, DayNumber local) {
    const ChangeMoments changes = changeMoments(rule, yearOf(local));
    return inPeriod(local, changes, changes.end);
}

}  // namespace calendar
