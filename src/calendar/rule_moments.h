// The daylight-saving rule and the moments it gives, shared by tlv and the DOS companion
// ZONE-FIX so that a rule tlv shows is the rule ZONE-FIX applies. Freestanding, like days.h.
#pragma once

#include "calendar/days.h"

namespace calendar {

// Word indexes of a daylight-saving rule (the begin, then the end). Months count 1-12, ordinals
// 1 First to 4 Fourth and 5 (or more) Last, weekdays 1 Sunday to 7 Saturday; the hour and
// minute are the clock time just before the change (the begin in standard time, the end in
// daylight-saving time).
enum RuleWord {
    kBeginMonth = 0,
    kBeginOrdinal,
    kBeginWeekday,
    kBeginHour,
    kBeginMinute,
    kEndMonth,
    kEndOrdinal,
    kEndWeekday,
    kEndHour,
    kEndMinute,
    kRuleWords,
};

struct DaylightRule {
    int16_t words[kRuleWords] = {};
};

// The rule of a rules file not written yet: 02:00 on the first Sunday of April to daylight
// time, 02:00 on the last Sunday of October back.
constexpr DaylightRule kDefaultRule = {{4, 1, 1, 2, 0, 10, 5, 1, 2, 0}};

// A rule whose two moments are the same never gives daylight-saving time: how a rules file
// says that its zone keeps standard time all year (the first Sunday of January at 00:00,
// twice).
constexpr DaylightRule kNoDaylightRule = {{1, 1, 1, 0, 0, 1, 1, 1, 0, 0}};

int yearOf(DayNumber dayNumber);

// The change moment of one half of a rule (month, ordinal, weekday, hour, minute) in a year,
// in local clock time.
DayNumber changeMoment(int month, int ordinal, int weekday, int hour, int minute, int year);

struct ChangeMoments {
    DayNumber begin, end;  // the end as the daylight-saving clock shows it
};
ChangeMoments changeMoments(const DaylightRule& rule, int year);

// Whether a year's two moments are one: the rule gives no daylight-saving time that year, so
// no hour is skipped and none repeated (the moment itself is no change either).
constexpr bool noDaylightTime(const ChangeMoments& changes) {
    return changes.begin == changes.end;
}

// Whether daylight-saving time is in effect when the standard-time clock would show `standard`
// (the test of TZENDDST).
bool daylightAtStandardTime(const DaylightRule& rule, DayNumber standard);

// Whether a local clock time lies in the daylight-saving period, the change back itself
// included (the test of TZ_GET_ZULU).
bool daylightAtLocalTime(const DaylightRule& rule, DayNumber local);

}  // namespace calendar
