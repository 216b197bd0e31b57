#include "dos/zone_fix.h"

namespace zonefix {
using calendar::DayNumber;

uint32_t biosTicksOf(const calendar::TimeRecord& time) {
    constexpr int64_t kTicksPerDay = 0x1800B0;
    constexpr int64_t kHundredthsPerDay = 8'640'000;
    const int64_t hundredths =
        ((static_cast<int64_t>(time.hours) * 60 + time.minutes) * 60 + time.seconds) * 100 +
        time.hundredths;
    return static_cast<uint32_t>(hundredths * kTicksPerDay / kHundredthsPerDay);
}

bool clockShows(const Clock& read, const Clock& wanted) {
    constexpr DayNumber kSlack = 5 * calendar::kOneDay / 86'400;  // five seconds
    const DayNumber difference = calendar::dayNumberFrom(read.date, read.time) -
                                 calendar::dayNumberFrom(wanted.date, wanted.time);
    return difference >= -kSlack && difference <= kSlack;
}

const char* stateName(ClockState state) {
    return state == ClockState::kDaylight ? "daylight time" : "standard time";
}

void reportLines(const calendar::DaylightRule& rule, const Clock& now, ClockState last,
                 const Decision& decision, TextLine& moments, TextLine& verdict) {
    const calendar::ChangeMoments changes = calendar::changeMoments(rule, now.date.year);
    TextLine toDaylight, back;
    toDaylight.add("daylight from ").addMoment(changes.begin);
    back.add("standard from ").addMoment(changes.end);
    moments.add("ZONE-FIX rule: ");
    // South of the equator the change back comes first in the year.
    if (changes.begin < changes.end)
        moments.add(toDaylight.text()).add(", ").add(back.text());
    else
        moments.add(back.text()).add(", ").add(toDaylight.text());

    if (last == ClockState::kUnknown) {
        verdict.add("No run yet: a run now would take the clock as ")
            .add(stateName(decision.state))
            .add(".");
        return;
    }
    verdict.add("The clock shows ").add(stateName(last)).add(": a run now would ");
    if (decision.move == Move::kForward)
        verdict.add("set it forward an hour.");
    else if (decision.move == Move::kBack)
        verdict.add("set it back an hour.");
    else
        verdict.add("leave it as it is.");
}

TextLine resultLine(const calendar::DaylightRule& rule, const Decision& decision,
                    ClockState last) {
    TextLine line;
    line.add("ZONE-FIX: ");
    if (decision.move == Move::kForward)
        line.add("clock set forward an hour");
    else if (decision.move == Move::kBack)
        line.add("clock set back an hour");
    else if (last == ClockState::kUnknown)
        line.add("first run, clock taken as ").add(stateName(decision.state));
    else
        line.add(stateName(decision.state)).add(", clock left alone");
    line.add("; next change ");
    return line.addMoment(nextChange(rule, decision.clock, decision.state));
}

}  // namespace zonefix
