// ZONE-FIX's decision as a table: (rule, clock, state of the last run) -> (clock, state,
// exit status), at and around each change, in the hours a change skips and repeats, weeks
// later, across midnight and New Year, for a southern rule and for changes at 00:00 and 23:30.
#include "dos/decision.h"

#include <gtest/gtest.h>

#include "dos/clock_text.h"

// A namespace of its own: its table's names (Case, kStd, ...) are at namespace scope, and the
// other ZONE-FIX tests that may share its unity batch declare their own in their tests.
namespace zonefix::decision_test {
namespace {

using testing::clockOf;
using testing::textOf;

// kNone stands for no earlier run, so decide() has to judge by the clock and the rule alone; the
// rows called first run start from it.
constexpr ClockState kNone = ClockState::kUnknown, kStd = ClockState::kStandard,
                     kDst = ClockState::kDaylight;

// 02:00 first Sunday of April to 02:00 last Sunday of October: 2026-04-05 and 2026-10-25.
constexpr calendar::DaylightRule kUs = calendar::kDefaultRule;
// 02:00 first Sunday of October to 03:00 first Sunday of April (Sydney's): 2026-10-04, 2026-04-05.
constexpr calendar::DaylightRule kSouth = {{10, 1, 1, 2, 0, 4, 1, 1, 3, 0}};
// 23:30 last Saturday of March (2026-03-28) to 00:30 last Sunday of October (2026-10-25).
constexpr calendar::DaylightRule kNearMidnight = {{3, 5, 7, 23, 30, 10, 5, 1, 0, 30}};
// 23:30 last Thursday of December (2026-12-31) to 02:00 last Sunday of March.
constexpr calendar::DaylightRule kNewYear = {{12, 5, 5, 23, 30, 3, 5, 1, 2, 0}};
// 02:00 first Sunday of October (2026-10-04) to 00:30 first Friday of January (2027-01-01).
constexpr calendar::DaylightRule kNewYearsDay = {{10, 1, 1, 2, 0, 1, 1, 6, 0, 30}};
// Both changes at 02:00 on the last Sunday of March.
constexpr calendar::DaylightRule kSameMoments = {{3, 5, 1, 2, 0, 3, 5, 1, 2, 0}};
// 00:00 last Sunday of March (2026-03-29) to 00:00 last Sunday of October (2026-10-25).
constexpr calendar::DaylightRule kAtMidnight = {{3, 5, 1, 0, 0, 10, 5, 1, 0, 0}};

// One run of decide(): rule, now and last go in; clock, state and move must come out. The exit
// status has no field because it follows from state. Both times are text in the form clockOf()
// reads and textOf() writes, so they must be zero-padded to match.
struct Case {
    const char* what;
    calendar::DaylightRule rule;
    const char* now;
    // This alone tells the two passes of a repeated hour apart. Under kUs, 01:30 on 2026-10-25
    // keeps its time with kStd and with kNone, but ends as kStd in the one case and as kDst in the
    // other, where the first pass is assumed.
    ClockState last;
    // A move can carry the date and the year with it: under kNewYearsDay, 2027-01-01 00:31:00 goes
    // back to 2026-12-31 23:31:00. The runs that follow in the old year must then stay in standard
    // time, though the change back is dated 1 January.
    const char* clock;  // after the run
    ClockState state;
    Move move;
};

constexpr Move kStay = Move::kNone, kForward = Move::kForward, kBack = Move::kBack;

// The two changes differ at their own moment. The change to daylight time has happened at
// 02:00:00, so a standard clock goes to 03:00:00 there; the change back has happened only after
// 02:00:00, so a daylight clock stays at 02:00:00 but goes from 02:01:00 to 01:01:00. A run that
// comes weeks late makes the same one-hour move, so 2026-05-20 12:00:00 with kStd becomes
// 13:00:00. Turning a "before" into an "at or before" in decide() would break the rows at the
// moment itself.
const Case kCases[] = {
    {"a minute before the change to daylight time", kUs, "2026-04-05 01:59:00", kStd,
     "2026-04-05 01:59:00", kStd, kStay},
    {"at the change to daylight time", kUs, "2026-04-05 02:00:00", kStd, "2026-04-05 03:00:00",
     kDst, kForward},
    {"a minute after it", kUs, "2026-04-05 02:01:00", kStd, "2026-04-05 03:01:00", kDst, kForward},
    {"in the hour the clock skips", kUs, "2026-04-05 02:30:15", kStd, "2026-04-05 03:30:15", kDst,
     kForward},
    {"just after moving forward", kUs, "2026-04-05 03:01:00", kDst, "2026-04-05 03:01:00", kDst,
     kStay},
    {"weeks after the change to daylight time", kUs, "2026-05-20 12:00:00", kStd,
     "2026-05-20 13:00:00", kDst, kForward},
    {"summer", kUs, "2026-07-01 12:00:00", kDst, "2026-07-01 12:00:00", kDst, kStay},
    {"a minute before the change back", kUs, "2026-10-25 01:59:00", kDst, "2026-10-25 01:59:00",
     kDst, kStay},
    {"at the change back (still daylight time)", kUs, "2026-10-25 02:00:00", kDst,
     "2026-10-25 02:00:00", kDst, kStay},
    {"a minute after the change back", kUs, "2026-10-25 02:01:00", kDst, "2026-10-25 01:01:00",
     kStd, kBack},
    {"in the repeated hour after moving back", kUs, "2026-10-25 01:30:00", kStd,
     "2026-10-25 01:30:00", kStd, kStay},
    {"at the end of the repeated hour", kUs, "2026-10-25 02:00:30", kStd, "2026-10-25 02:00:30",
     kStd, kStay},
    {"weeks after the change back", kUs, "2026-12-01 09:00:00", kDst, "2026-12-01 08:00:00", kStd,
     kBack},
    {"daylight time still shown in spring, a year on", kUs, "2027-05-01 09:00:00", kDst,
     "2027-05-01 09:00:00", kDst, kStay},
    {"winter", kUs, "2026-01-15 09:00:00", kStd, "2026-01-15 09:00:00", kStd, kStay},
    {"first run in summer", kUs, "2026-07-01 12:00:00", kNone, "2026-07-01 12:00:00", kDst, kStay},
    {"first run in winter", kUs, "2026-12-01 12:00:00", kNone, "2026-12-01 12:00:00", kStd, kStay},
    {"first run in the repeated hour: its first pass", kUs, "2026-10-25 01:30:00", kNone,
     "2026-10-25 01:30:00", kDst, kStay},
    // A clock in the hour the change skips shows standard time not yet moved.
    {"first run in the skipped hour", kUs, "2026-04-05 02:30:00", kNone, "2026-04-05 03:30:00",
     kDst, kForward},
    {"first run at the change to daylight time", kUs, "2026-04-05 02:00:00", kNone,
     "2026-04-05 03:00:00", kDst, kForward},
    {"first run a minute before it", kUs, "2026-04-05 01:59:00", kNone, "2026-04-05 01:59:00", kStd,
     kStay},
    {"first run just after the skipped hour", kUs, "2026-04-05 03:00:00", kNone,
     "2026-04-05 03:00:00", kDst, kStay},
    {"first run in the skipped hour, south", kSouth, "2026-10-04 02:10:00", kNone,
     "2026-10-04 03:10:00", kDst, kForward},
    // The change back at 00:30 on 1 January, 23:30 the day before in standard time.
    {"a minute before a change back on New Year's Day", kNewYearsDay, "2027-01-01 00:29:00", kDst,
     "2027-01-01 00:29:00", kDst, kStay},
    {"at it", kNewYearsDay, "2027-01-01 00:30:00", kDst, "2027-01-01 00:30:00", kDst, kStay},
    {"a minute after it: back into the old year", kNewYearsDay, "2027-01-01 00:31:00", kDst,
     "2026-12-31 23:31:00", kStd, kBack},
    {"a quarter of an hour after it", kNewYearsDay, "2027-01-01 00:45:00", kDst,
     "2026-12-31 23:45:00", kStd, kBack},
    {"after moving back into the old year", kNewYearsDay, "2026-12-31 23:40:00", kStd,
     "2026-12-31 23:40:00", kStd, kStay},
    {"in the repeated half hour of the new year", kNewYearsDay, "2027-01-01 00:10:00", kStd,
     "2027-01-01 00:10:00", kStd, kStay},
    {"daylight time on New Year's Eve", kNewYearsDay, "2026-12-31 23:50:00", kDst,
     "2026-12-31 23:50:00", kDst, kStay},
    {"first run on New Year's Eve: the first pass", kNewYearsDay, "2026-12-31 23:40:00", kNone,
     "2026-12-31 23:40:00", kDst, kStay},
    {"a rule whose two moments are the same: no daylight time", kSameMoments, "2026-07-01 12:00:00",
     kNone, "2026-07-01 12:00:00", kStd, kStay},
    {"no daylight time: a daylight clock moves back", kSameMoments, "2026-07-01 12:00:00", kDst,
     "2026-07-01 11:00:00", kStd, kBack},
    {"no daylight time: at the moment itself", kSameMoments, "2026-03-29 02:00:00", kStd,
     "2026-03-29 02:00:00", kStd, kStay},
    {"weeks later", kNewYearsDay, "2027-01-20 12:00:00", kDst, "2027-01-20 11:00:00", kStd, kBack},
    {"daylight time after moving forward into the New Year", kNewYear, "2027-01-01 00:40:00", kDst,
     "2027-01-01 00:40:00", kDst, kStay},
    {"forward across midnight", kNearMidnight, "2026-03-28 23:45:10", kStd, "2026-03-29 00:45:10",
     kDst, kForward},
    {"a minute before a change at 23:30", kNearMidnight, "2026-03-28 23:29:00", kStd,
     "2026-03-28 23:29:00", kStd, kStay},
    {"back across midnight", kNearMidnight, "2026-10-25 00:45:00", kDst, "2026-10-24 23:45:00",
     kStd, kBack},
    {"forward into the New Year", kNewYear, "2026-12-31 23:40:00", kStd, "2027-01-01 00:40:00",
     kDst, kForward},
    {"at a change at 00:00", kAtMidnight, "2026-03-29 00:00:00", kStd, "2026-03-29 01:00:00", kDst,
     kForward},
    {"a minute before a change at 00:00", kAtMidnight, "2026-03-28 23:59:00", kStd,
     "2026-03-28 23:59:00", kStd, kStay},
    {"back at a change at 00:00, a minute after", kAtMidnight, "2026-10-25 00:01:00", kDst,
     "2026-10-24 23:01:00", kStd, kBack},
    {"south: forward in October", kSouth, "2026-10-04 02:00:00", kStd, "2026-10-04 03:00:00", kDst,
     kForward},
    {"south: January is daylight time", kSouth, "2027-01-10 12:00:00", kDst, "2027-01-10 12:00:00",
     kDst, kStay},
    {"south: at the change back in April", kSouth, "2026-04-05 03:00:00", kDst,
     "2026-04-05 03:00:00", kDst, kStay},
    {"south: a minute after it", kSouth, "2026-04-05 03:01:00", kDst, "2026-04-05 02:01:00", kStd,
     kBack},
    {"south: July is standard time", kSouth, "2026-07-01 12:00:00", kStd, "2026-07-01 12:00:00",
     kStd, kStay},
    {"south: first run in December", kSouth, "2026-12-25 12:00:00", kNone, "2026-12-25 12:00:00",
     kDst, kStay},
};

TEST(ZoneFixDecision, TheTable) {
    for (const Case& c : kCases) {
        const Decision d = decide(c.rule, clockOf(c.now), c.last);
        EXPECT_EQ(textOf(d.clock), c.clock) << c.what;
        EXPECT_EQ(d.state, c.state) << c.what;
        EXPECT_EQ(d.move, c.move) << c.what;
        // The status tells the state and not the move: a summer run that leaves the clock alone
        // also gives 1.
        EXPECT_EQ(d.exitStatus, c.state == kDst ? 1 : 0) << c.what;
        // textOf() leaves hundredths out, so a stray value there would slip past the comparison of
        // the texts.
        EXPECT_EQ(d.clock.time.hundredths, 0) << c.what;
    }
}

// However often it runs, the clock moves once at each change: every minute of the two days
// around each change, a run on what the previous run left.
TEST(ZoneFixDecision, OnceAtEachChangeHoweverOftenItRuns) {
    // Each start is at noon, on the day before a change or on the day of one late that evening, so
    // the 48 hours hold exactly one change and, where the clock goes back, both passes of the
    // repeated hour.
    const struct {
        calendar::DaylightRule rule;
        const char* start;
    } runs[] = {{kUs, "2026-04-04 12:00:00"},          {kUs, "2026-10-24 12:00:00"},
                {kNewYearsDay, "2026-12-31 12:00:00"}, {kNewYear, "2026-12-31 12:00:00"},
                {kSouth, "2026-10-03 12:00:00"},       {kAtMidnight, "2026-10-24 12:00:00"}};
    for (const auto& [rule, start] : runs) {
        Clock clock = clockOf(start);
        ClockState state = kNone;
        int moves = 0;
        // One run for each minute that passes, 2880 in all. Going back under kUs the clock shows
        // 02:01, becomes 01:01 and comes to 02:01 a second time, now with kStd, and then has to
        // stay.
        for (int minute = 0; minute < 48 * 60; ++minute) {
            const Decision d = decide(rule, clock, state);
            moves += d.move != Move::kNone;
            // The state has to be carried along with the clock: at 01:30 on the day of a change
            // back the clock alone would not say whether the hour had been taken off already.
            state = d.state;
            clock = d.clock;
            calendar::DateRecord date;
            calendar::TimeRecord time;
            // One minute is kOneDay / 1440 in whole steps. With steps of 86.4 ms a day has
            // 1,000,000 of them, and 694.4 is cut to 694, about 59.96 seconds, so the sum could
            // fall just short of the next minute and split into the one before. The added
            // kHalfMinute / 30, about a second, carries it over.
            calendar::splitDayNumber(calendar::dayNumberFrom(clock.date, clock.time) +
                                         calendar::kOneDay / 1440 + calendar::kHalfMinute / 30,
                                     date, time);
            // Seconds go back to 0, so the extra second does not build up from run to run.
            clock = {date, {time.hours, time.minutes, 0, 0}};
        }
        // 0 would mean a change was missed, 2 or more that a later run moved the clock again.
        EXPECT_EQ(moves, 1) << start;
    }
}

TEST(ZoneFixDecision, TheNextChange) {
    // The state picks which change is looked for: with kStd the next change to daylight time, with
    // kDst the next change back. So 01:30 on 2026-10-25 with kStd does not get the change at 02:00
    // that morning, which the clock has already made, but 2027-04-04. In the same way 2026-12-31
    // 23:31:00 with kStd passes over the change back on New Year's Day and gets 2027-10-03.
    struct {
        calendar::DaylightRule rule;
        const char* clock;
        ClockState state;
        const char* next;
    } cases[] = {
        {kUs, "2026-03-01 12:00:00", kStd, "2026-04-05 02:00:00"},
        {kUs, "2026-04-05 03:00:00", kDst, "2026-10-25 02:00:00"},
        {kUs, "2026-10-25 01:30:00", kStd, "2027-04-04 02:00:00"},
        {kUs, "2026-12-31 23:00:00", kStd, "2027-04-04 02:00:00"},
        {kSouth, "2026-12-01 12:00:00", kDst, "2027-04-04 03:00:00"},
        {kSouth, "2026-02-01 12:00:00", kDst, "2026-04-05 03:00:00"},
        {kSouth, "2026-06-01 12:00:00", kStd, "2026-10-04 02:00:00"},
        {kNewYearsDay, "2026-12-31 23:50:00", kDst, "2027-01-01 00:30:00"},
        {kNewYearsDay, "2026-12-31 23:31:00", kStd, "2027-10-03 02:00:00"},
        // At the exact moment of a change, as decide() takes it: the change to daylight time
        // has passed at its own moment, the change back only after it.
        {kUs, "2026-04-05 01:59:00", kStd, "2026-04-05 02:00:00"},
        {kUs, "2026-04-05 02:00:00", kStd, "2027-04-04 02:00:00"},
        {kUs, "2026-10-25 01:59:00", kDst, "2026-10-25 02:00:00"},
        {kUs, "2026-10-25 02:00:00", kDst, "2026-10-25 02:00:00"},
        {kUs, "2026-10-25 02:01:00", kDst, "2027-10-31 02:00:00"},
        {kSouth, "2026-10-04 02:00:00", kStd, "2027-10-03 02:00:00"},
        {kSouth, "2026-04-05 03:00:00", kDst, "2026-04-05 03:00:00"},
        {kNewYearsDay, "2027-01-01 00:30:00", kDst, "2027-01-01 00:30:00"},
        {kAtMidnight, "2026-03-29 00:00:00", kStd, "2027-03-28 00:00:00"},
        {kAtMidnight, "2026-10-25 00:00:00", kDst, "2026-10-25 00:00:00"},
    };
    for (const auto& c : cases) {
        calendar::DateRecord date;
        calendar::TimeRecord time;
        // The day number of a moment may lie slightly before the whole minute it stands for. Half
        // a minute more puts the split inside the right minute, and the seconds are then dropped,
        // so 02:00 does not come out as 01:59.
        calendar::splitDayNumber(
            nextChange(c.rule, clockOf(c.clock), c.state) + calendar::kHalfMinute, date, time);
        EXPECT_EQ(textOf({date, {time.hours, time.minutes, 0, 0}}), c.next) << c.clock;
    }
}

}  // namespace
}  // namespace zonefix::decision_test
