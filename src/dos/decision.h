// What one run of ZONE-FIX does to the clock: a pure function of the rule, the clock's reading
// and what the clock showed when ZONE-FIX last ran. Freestanding, built for DOS and for the
// host's tests alike.
#pragma once

#include "calendar/rule_moments.h"

namespace zonefix {

// Which time the clock showed after the last run; kUnknown before the first one.
enum class ClockState : uint8_t { kUnknown, kStandard, kDaylight };

enum class Move : uint8_t { kNone, kForward, kBack };

struct Clock {
    calendar::DateRecord date;
    calendar::TimeRecord time;
};

struct Decision {
    Clock clock;       // what the clock is to show after the run
    ClockState state;  // standard or daylight, as it then shows
    Move move;
    int exitStatus;  // 1 while daylight-saving time is in effect, else 0
};

// The run's decision. The first run takes the clock as right (in the hour that a change back
// repeats, as its first pass). A clock on standard time moves forward once the change to
// daylight time has passed; one on daylight time moves back once the change back (given in
// daylight time) has passed, so a run in the repeated hour after moving back moves nothing,
// and a run weeks after a change makes it then.
Decision decide(const calendar::DaylightRule& rule, const Clock& now, ClockState last);

// The clock one hour later (or earlier), exactly: the date follows across midnight and New
// Year; minutes, seconds and hundredths stay.
Clock shiftedOneHour(const Clock& clock, Move direction);

// The next change after a clock that shows `state` time: the change back for daylight time,
// the change to daylight time for standard time, as the clock will show it just before.
calendar::DayNumber nextChange(const calendar::DaylightRule& rule, const Clock& clock,
                               ClockState state);

// Exit status of a state: 1 daylight, 0 standard (and before any run).
constexpr int exitStatusOf(ClockState state) {
    return state == ClockState::kDaylight ? 1 : 0;
}

}  // namespace zonefix
