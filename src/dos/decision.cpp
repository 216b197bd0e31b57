#include "dos/decision.h"

namespace zonefix {

using calendar::ChangeMoments;
using calendar::DayNumber;
using calendar::kOneHour;

namespace {

DayNumber dayNumberOf(const Clock& clock) {
    return calendar::dayNumberFrom(clock.date, clock.time);
}

DayNumber newYear(int year) {
    return calendar::dayNumberFrom({static_cast<int16_t>(year), 1, 1}, {});
}

Decision keep(const Clock& now, ClockState state) {
    return {now, state, Move::kNone, exitStatusOf(state)};
}

Decision moved(const Clock& now, Move direction) {
    const ClockState state =
        direction == Move::kForward ? ClockState::kDaylight : ClockState::kStandard;
    return {shiftedOneHour(now, direction), state, direction, exitStatusOf(state)};
}

// The last change passed so far among a year's two.
struct LastChange {
    bool found = false, toDaylight = false;
    DayNumber at = 0;

    void consider(DayNumber moment, bool daylight, DayNumber t) {
        if (moment > t || (found && moment <= at)) return;
        found = true;
        toDaylight = daylight;
        at = moment;
    }
};

}  // namespace

ChangeMoments YearChanges::of(int year) {
    const int i = year - first_;
    if (i < 0 || i >= kYears) return calendar::changeMoments(rule_, year);
    if (!known_[i]) {
        moments_[i] = calendar::changeMoments(rule_, year);
        known_[i] = true;
    }
    return moments_[i];
}

bool daylightFor(YearChanges& changes, DayNumber t, ClockState shows) {
    // The begin is given in standard time, the end in daylight time; on the other clock each
    // is an hour later or earlier. The end has passed only after its own moment.
    const DayNumber toBegin = shows == ClockState::kDaylight ? kOneHour : 0;
    const DayNumber toEnd = (shows == ClockState::kStandard ? -kOneHour : 0) + 1;
    LastChange last;
    auto consider = [&](int year) {
        const ChangeMoments moments = changes.of(year);
        // A rule whose two moments are the same has no daylight time: no change passes.
        if (calendar::noDaylightTime(moments)) return;
        last.consider(moments.begin + toBegin, true, t);
        last.consider(moments.end + toEnd, false, t);
    };
    const int year = changes.clockYear();
    consider(year);
    // Before both of the year's changes, the last was the year before's. Within an hour of New
    // Year, a change of the neighbouring year may fall on this side of it, on this clock.
    if (!last.found || t < newYear(year) + kOneHour) consider(year - 1);
    if (t >= newYear(year + 1) - kOneHour) consider(year + 1);
    return last.toDaylight;
}

Decision decide(YearChanges& changes, const Clock& now, ClockState last) {
    const DayNumber local = dayNumberOf(now);
    switch (last) {
        case ClockState::kUnknown:
            if (daylightFor(changes, local, ClockState::kDaylight))
                return keep(now, ClockState::kDaylight);
            // Not daylight time as the clock shows it, yet past the change as standard time:
            // the hour the change skips, which a daylight clock never shows.
            if (daylightFor(changes, local, ClockState::kStandard))
                return moved(now, Move::kForward);
            return keep(now, ClockState::kStandard);
        case ClockState::kStandard:
            if (daylightFor(changes, local, ClockState::kStandard))
                return moved(now, Move::kForward);
            return keep(now, ClockState::kStandard);
        case ClockState::kDaylight:
            if (!daylightFor(changes, local, ClockState::kDaylight)) return moved(now, Move::kBack);
            return keep(now, ClockState::kDaylight);
    }
    return keep(now, last);
}

Decision decide(const calendar::DaylightRule& rule, const Clock& now, ClockState last) {
    YearChanges changes(rule, now.date.year);
    return decide(changes, now, last);
}

Clock shiftedOneHour(const Clock& clock, Move direction) {
    Clock result = clock;
    if (direction == Move::kNone) return result;
    const int hours = clock.time.hours + (direction == Move::kForward ? 1 : -1);
    if (hours >= 24) {
        result.time.hours = static_cast<int16_t>(hours - 24);
        result.date = calendar::datePlusDays(clock.date, 1);
    } else if (hours < 0) {
        result.time.hours = static_cast<int16_t>(hours + 24);
        result.date = calendar::datePlusDays(clock.date, -1);
    } else {
        result.time.hours = static_cast<int16_t>(hours);
    }
    return result;
}

DayNumber nextChange(YearChanges& changes, const Clock& clock, ClockState state) {
    const DayNumber local = dayNumberOf(clock);
    const int year = clock.date.year;
    if (state == ClockState::kDaylight) {
        const DayNumber end = changes.of(year).end;
        return local <= end ? end : changes.of(year + 1).end;
    }
    const DayNumber begin = changes.of(year).begin;
    return local < begin ? begin : changes.of(year + 1).begin;
}

DayNumber nextChange(const calendar::DaylightRule& rule, const Clock& clock, ClockState state) {
    YearChanges changes(rule, clock.date.year);
    return nextChange(changes, clock, state);
}

}  // namespace zonefix
