// A rule whose two changes fall on the same moment means "never": ZONE-FIX never moves a clock
// on standard time, and a clock left on daylight time moves back once, then stays.
#include <gtest/gtest.h>

#include "dos/clock_text.h"
#include "dos/decision.h"

namespace zonefix {
namespace {

using testing::clockOf;
using testing::textOf;

// The first Sunday of January 2026 is the 4th: the moment itself is where the in-period test
// would have found daylight time.
constexpr calendar::DaylightRule kNever = calendar::kNoDaylightRule;
// The same moment written with other words: the last Sunday of March at 02:00, twice.
constexpr calendar::DaylightRule kNeverInMarch = {{3, 5, 1, 2, 0, 3, 5, 1, 2, 0}};

TEST(ZoneFixNoDaylightRule, NeverMovesAStandardClockAndMovesADaylightOneBackOnce) {
    struct Case {
        calendar::DaylightRule rule;
        const char* now;
        ClockState last;
        const char* clock;
        ClockState state;
        Move move;
    };
    constexpr auto kNone = ClockState::kUnknown, kStd = ClockState::kStandard,
                   kDst = ClockState::kDaylight;
    const Case cases[] = {
        {kNever, "2026-01-04 00:00:00", kNone, "2026-01-04 00:00:00", kStd, Move::kNone},
        {kNever, "2026-01-04 00:00:00", kStd, "2026-01-04 00:00:00", kStd, Move::kNone},
        {kNever, "2026-07-01 12:00:00", kStd, "2026-07-01 12:00:00", kStd, Move::kNone},
        {kNever, "2026-07-01 12:00:00", kNone, "2026-07-01 12:00:00", kStd, Move::kNone},
        {kNever, "2026-07-01 12:00:00", kDst, "2026-07-01 11:00:00", kStd, Move::kBack},
        {kNeverInMarch, "2026-03-29 02:00:00", kNone, "2026-03-29 02:00:00", kStd, Move::kNone},
        {kNeverInMarch, "2026-03-29 02:00:00", kStd, "2026-03-29 02:00:00", kStd, Move::kNone},
        {kNeverInMarch, "2026-03-29 03:00:00", kDst, "2026-03-29 02:00:00", kStd, Move::kBack},
    };
    for (const Case& c : cases) {
        const Decision d = decide(c.rule, clockOf(c.now), c.last);
        EXPECT_EQ(textOf(d.clock), c.clock) << c.now;
        EXPECT_EQ(d.state, c.state) << c.now;
        EXPECT_EQ(d.move, c.move) << c.now;
        EXPECT_EQ(d.exitStatus, 0) << c.now;
    }
}

TEST(ZoneFixNoDaylightRule, AClockSetBackStaysThroughTheYear) {
    Clock clock = clockOf("2026-06-01 08:00:00");
    ClockState state = ClockState::kDaylight;
    int moves = 0;
    // Every six hours for a year and a half, through both "moments".
    for (int run = 0; run < 4 * 550; ++run) {
        const Decision d = decide(kNever, clock, state);
        moves += d.move != Move::kNone;
        state = d.state;
        clock = d.clock;
        for (int h = 0; h < 6; ++h) clock = shiftedOneHour(clock, Move::kForward);
    }
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(state, ClockState::kStandard);
}

}  // namespace
}  // namespace zonefix
