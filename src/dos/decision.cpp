#include "dos/decision.h"

namespace zonefix {

using calendar::DayNumber;
using calendar::kOneHour;

namespace {

DayNumber dayNumberOf(const Clock& clock) {
    return calendar::dayNumberFrom(clock.date, clock.time);
}

Decision keep(const Clock& now, ClockState state) {
    return {now, state, Move::kNone, exitStatusOf(state)};
}

Decision moved(const Clock& now, Move direction) {
    const ClockState state =
        direction == Move::kForward ? ClockState::kDaylight : ClockState::kStandard;
    return {shiftedOneHour(now, direction), state, direction, exitStatusOf(state)};
}

}  // namespace

Decision decide(const calendar::DaylightRule& rule, const Clock& now, ClockState last) {
    const DayNumber local = dayNumberOf(now);
    switch (last) {
        case ClockState::kUnknown:
            return keep(now, calendar::daylightAtLocalTime(rule, local) ? ClockState::kDaylight
                                                                         : ClockState::kStandard);
        case ClockState::kStandard:
            if (calendar::daylightAtStandardTime(rule, local)) return moved(now, Move::kForward);
            return keep(now, ClockState::kStandard);
        case ClockState::kDaylight:
            // The same moment on the standard clock is an hour earlier.
            if (!calendar::daylightAtStandardTime(rule, local - kOneHour))
                return moved(now, Move::kBack);
            return keep(now, ClockState::kDaylight);
    }
    return keep(now, last);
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

DayNumber nextChange(const calendar::DaylightRule& rule, const Clock& clock, ClockState state) {
    const DayNumber local = dayNumberOf(clock);
    const int year = clock.date.year;
    if (state == ClockState::kDaylight) {
        const DayNumber end = calendar::changeMoments(rule, year).end;
        return local <= end ? end : calendar::changeMoments(rule, year + 1).end;
    }
    const DayNumber begin = calendar::changeMoments(rule, year).begin;
    return local < begin ? begin : calendar::changeMoments(rule, year + 1).begin;
}

}  // namespace zonefix
