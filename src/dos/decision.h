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

// The rule's change moments by year, each year worked out at most once in a run: a run looks
// at the clock's year, near New Year at its neighbours too, and at the year after for the
// next change.
class YearChanges {
  public:
    YearChanges(const calendar::DaylightRule& rule, int clockYear)
        : rule_(rule), first_(clockYear - 1) {}
    calendar::ChangeMoments of(int year);
    int clockYear() const { return first_ + 1; }

  private:
    static constexpr int kYears = 4;  // the clock's year, the one before and the two after
    const calendar::DaylightRule& rule_;
    int first_;
    calendar::ChangeMoments moments_[kYears] = {};
    bool known_[kYears] = {};
};

// Whether daylight time is in effect for a clock that shows `t` (in the clock's year) in `shows`
// time (standard or daylight): whether the last change passed, its moment as that clock shows it,
// was the one to daylight time. The change to daylight time has passed from its moment on, the
// change back only after its own (the clock shows that minute twice).
bool daylightFor(YearChanges& changes, calendar::DayNumber t, ClockState shows);

// The run's decision. The first run takes the clock as right (in the hour that a change back
// repeats, as its first pass), except in the hour that the change to daylight time skips: a
// clock there shows standard time not yet moved, and is moved. A clock on standard time moves
// forward once the change to daylight time has passed; one on daylight time moves back once
// the change back (given in daylight time) has passed, so a run in the repeated hour after
// moving back moves nothing, and a run weeks after a change makes it then.
Decision decide(YearChanges& changes, const Clock& now, ClockState last);
Decision decide(const calendar::DaylightRule& rule, const Clock& now, ClockState last);

// The clock one hour later (or earlier), exactly: the date follows across midnight and New
// Year; minutes, seconds and hundredths stay.
Clock shiftedOneHour(const Clock& clock, Move direction);

// The next change after a clock that shows `state` time: the change back for daylight time,
// the change to daylight time for standard time, as the clock will show it just before.
calendar::DayNumber nextChange(YearChanges& changes, const Clock& clock, ClockState state);
calendar::DayNumber nextChange(const calendar::DaylightRule& rule, const Clock& clock,
                               ClockState state);

// Exit status of a state: 1 daylight, 0 standard (and before any run).
constexpr int exitStatusOf(ClockState state) {
    return state == ClockState::kDaylight ? 1 : 0;
}

}  // namespace zonefix
