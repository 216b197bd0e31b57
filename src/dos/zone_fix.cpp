/*
 * Does the clock arithmetic and builds the message lines around a decision that was already made.
 * One part turns a time of day into BIOS ticks and compares two clock readings; the other words
 * the change moments, the outcome and the paths. Nothing here touches the machine: the functions
 * work on their arguments, and the caller prints the lines.
 */
#include "dos/zone_fix.h"

namespace zonefix {
using calendar::DayNumber;

uint32_t biosTicksOf(const calendar::TimeRecord& time) {
    // 0x1800B0 ticks in 8,640,000 hundredths is 19,663 in 108,000: whole 108,000s first, so
    // that every product fits 32 bits.
    const uint32_t hundredths =
        ((static_cast<uint32_t>(time.hours) * 60 + time.minutes) * 60 + time.seconds) * 100 +
        time.hundredths;
    // At 02:00 the 720,000 hundredths give 6 * 19,663 = 117,978, and the remaining 72,000 give
    // 13,108 after rounding down: 131,086 ticks.
    return hundredths / 108'000 * 19'663 + hundredths % 108'000 * 19'663 / 108'000;
}

// Dates count as well as times, so 00:00:01 read for a wanted 23:59:59 of the day before is two
// seconds off, not a day.
bool clockShows(const Clock& read, const Clock& wanted) {
    constexpr DayNumber kSlack = 5 * calendar::kOneDay / 86'400;  // five seconds
    const DayNumber difference = calendar::dayNumberFrom(read.date, read.time) -
                                 calendar::dayNumberFrom(wanted.date, wanted.time);
    return difference >= -kSlack && difference <= kSlack;
}

// kUnknown also comes out as "standard", so callers deal with it before naming the last state.
const char* stateName(ClockState state) {
    return state == ClockState::kDaylight ? "daylight" : "standard";
}

void reportLines(YearChanges& changes, ClockState last, const Decision& decision, TextLine& moments,
                 TextLine& verdict) {
    const calendar::ChangeMoments year = changes.of(changes.clockYear());
    moments.add("ZONE-FIX rule: ");
    if (calendar::noDaylightTime(year)) {
        // Two equal moments: no change at all, not a change and its undoing at once.
        moments.add("no daylight-saving time");
    } else {
        // South of the equator the change back comes first in the year.
        const bool north = year.begin < year.end;
        // With begin in March and end in October daylight is named first; with begin in October
        // and end in April, standard is.
        const char* first = stateName(north ? ClockState::kDaylight : ClockState::kStandard);
        const char* second = stateName(north ? ClockState::kStandard : ClockState::kDaylight);
        moments.add(first).add(" from ");
        moments.addMoment(north ? year.begin : year.end).add(", ").add(second).add(" from ");
        moments.addMoment(north ? year.end : year.begin);
    }

    if (last == ClockState::kUnknown) {
        if (decision.move == Move::kForward)
            verdict.add(
                "No run yet: the clock is in the skipped hour; a run now would set it forward.");
        else
            verdict.add("No run yet: a run now would take the clock as ")
                .add(stateName(decision.state))
                .add(" time.");
        return;
    }
    verdict.add("The clock shows ").add(stateName(last)).add(" time: a run now would ");
    if (decision.move == Move::kForward)
        verdict.add("set it forward an hour.");
    else if (decision.move == Move::kBack)
        verdict.add("set it back an hour.");
    else
        verdict.add("leave it as it is.");
}

// A move is tested before kUnknown, so a first run that moves the clock reports the move.
TextLine resultLine(YearChanges& changes, const Decision& decision, ClockState last) {
    TextLine line;
    line.add("ZONE-FIX: ");
    if (decision.move == Move::kForward)
        line.add("clock set forward an hour");
    else if (decision.move == Move::kBack)
        line.add("clock set back an hour");
    else if (last == ClockState::kUnknown)
        line.add("first run, clock taken as ").add(stateName(decision.state)).add(" time");
    else
        line.add(stateName(decision.state)).add(" time, clock left alone");
    // The year is that of the decided clock, the same clock the next change is sought from.
    if (calendar::noDaylightTime(changes.of(decision.clock.date.year)))
        return line.add("; no daylight-saving time");
    line.add("; next change ");
    return line.addMoment(nextChange(changes, decision.clock, decision.state));
}

TextLine pathLine(const char* before, const char* path, const char* after) {
    // `end` is built only to measure `after` before the path goes in.
    TextLine line, end;
    line.add("ZONE-FIX: ").add(before);
    end.add(after);
    unsigned length = 0;
    while (path[length]) ++length;
    // The end of a long path stays: the name that is wrong is most often there.
    const unsigned room = kLineWidth - line.length() - end.length();
    if (length > room) {
        line.add("...");
        // Keeps the last room - 3 characters: with room 41, a path of 60 skips 22 and shows "..."
        // plus 38. The arithmetic is unsigned, so room must be at least 3.
        path += length - (room - 3);
    }
    return line.add(path).add(after);
}

}  // namespace zonefix
