/*
 * Checks the clock's text for fixed times: first the single pieces, then the pair of lines that
 * clockLines picks by format number, and last the cells a screen shows. The text tests build their
 * times with at() and need no screen. The screen tests set the host's clock, fill the map with
 * dots and run one form step, so a cell that the clock line leaves alone still reads as a dot.
 */
#include "screen/clock_line.h"

#include <gtest/gtest.h>

#include "support/form_fixture.h"

namespace screen {
namespace {

// The weekday is not worked out from the date: the caller gives it, with 0 for Sunday, so 5
// January 1992 goes with 0.
platform::ClockTime at(int year, int month, int day, int weekday, int h, int m, int s, int hs = 0) {
    platform::ClockTime t;
    t.year = year, t.month = month, t.day = day, t.weekday = weekday;
    t.hour = h, t.minute = m, t.second = s, t.hundredths = hs;
    return t;
}

TEST(ClockText, TwelveHourDial) {
    struct Case {
        int h, m, s;
        const char* text;
    };
    // Hours 0 and 12 both show as 12 and differ only in AM and PM; later hours lose 12, so 23
    // gives 11.
    const Case cases[] = {{0, 30, 0, "12:30:00 AM "},
                          {12, 5, 0, "12:05:00 PM "},
                          {13, 7, 9, "01:07:09 PM "},
                          {11, 59, 59, "11:59:59 AM "},
                          {23, 0, 0, "11:00:00 PM "}};
    for (const auto& c : cases)
        EXPECT_EQ(clock_text::t12(at(1992, 1, 25, 6, c.h, c.m, c.s)), c.text) << c.h;
}

TEST(ClockText, AllTexts) {
    const auto t = at(1992, 1, 5, 0, 13, 7, 9, 42);
    EXPECT_EQ(clock_text::longDate(t), "January  5, 1992  ");
    // 18 is the width of the longest date here, September 30, 1992. Shorter ones are padded to it,
    // so a new date covers the old one whole.
    EXPECT_EQ(clock_text::longDate(t).size(), 18u);
    EXPECT_EQ(clock_text::longDate(at(1992, 9, 30, 3, 0, 0, 0)), "September 30, 1992");
    EXPECT_EQ(clock_text::t12d(t), "01:07:09 PM Sun");
    EXPECT_EQ(clock_text::t24(t), "13:07:09 ");
    EXPECT_EQ(clock_text::t24d(t), "13:07:09 Sun");
    EXPECT_EQ(clock_text::t24h(t), "13:07:09.42 ");
    EXPECT_EQ(clock_text::shortDate(t), "01/05/92");
    EXPECT_EQ(clock_text::dayName(t), "Sunday   ");
}

TEST(ClockText, FormatsPickTheirLines) {
    const auto t = at(1992, 1, 5, 0, 13, 7, 9, 42);
    struct Case {
        int format;
        std::string first, second;
    };
    const Case cases[] = {
        {1, "01:07:09 PM ", ""},
        {2, "13:07:09 ", ""},
        {3, "01:07:09 PM ", "January  5, 1992  "},
        {5, "01:07:09 PM Sun", "January  5, 1992  "},
        {6, "13:07:09 Sun", "January  5, 1992  "},
        {7, "01:07:09 PM ", "01/05/92"},
        {12, "13:07:09 ", "Sunday   "},
        {13, "13:07:09.42 ", ""},
        {14, "01:07:09 PM Sun", ""},
        {0, "", ""},
        {15, "", ""},
        {-1, "", ""},
    };
    // By the control block's numbers: the names must keep them.
    for (const auto& c : cases) {
        const auto lines = clockLines(static_cast<ClockFormat>(c.format), t);
        EXPECT_EQ(lines.first, c.first) << c.format;
        EXPECT_EQ(lines.second, c.second) << c.format;
    }
    // The three the screens use, by name.
    EXPECT_EQ(clockLines(ClockFormat::kT12DLong, t).second, "January  5, 1992  ");
    EXPECT_EQ(clockLines(ClockFormat::kT24H, t).first, "13:07:09.42 ");
    EXPECT_EQ(clockLines(ClockFormat::kT12D, t).first, "01:07:09 PM Sun");
    // Format 13 shows hundredths and so steps 25 times a second; one that shows whole seconds
    // needs a single step in each.
    EXPECT_EQ(clockStepMilliseconds(ClockFormat::kT24H), 40);
    EXPECT_EQ(clockStepMilliseconds(ClockFormat::kT12D), 1000);
}

// The clock line as a screen shows it while a field waits for a key.
class ClockOnScreen : public ::testing::Test, public testing_support::FormFixture {
  protected:
    std::string drawnWith(ClockFormat format, int clockRow, int clockColumn, int readRow) {
        host.clock.set(1992, 1, 5, 13, 7, 9, 42);
        ControlBlock block(1);
        block.clockFormat = format;
        block.clockRow = clockRow;
        block.clockColumn = clockColumn;
        std::array<std::uint8_t, 1> item{' '};
        bind(block, {{10, 10, 1}}, {item});
        // The dots go in after bind and before the step, so whatever differs from a dot afterwards
        // was drawn by the step. Enter is queued first because the step waits for a key.
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) host.display.character(r, c) = '.';
        keys().byte(dos::kEnter);
        step(block);
        return row(readRow);
    }
};

TEST_F(ClockOnScreen, FormatFiveFillsFifteenAndEighteenCells) {
    const std::string first = drawnWith(ClockFormat::kT12DLong, 1, 63, 1);
    // Screen columns count from 1 and the string from 0, so column 63 is index 62. The time's 15
    // cells end at column 77 and leave three dots; the date's 18 cells end exactly at column 80.
    EXPECT_EQ(first.substr(62, 15), "01:07:09 PM Sun");
    EXPECT_EQ(first.substr(77), "...");
    EXPECT_EQ(row(2).substr(62, 18), "January  5, 1992  ");
    EXPECT_EQ(row(2).substr(61, 1), ".");
}

TEST_F(ClockOnScreen, FormatThirteenWritesOneRow) {
    // The text is 12 cells with its trailing blank, so the thirteenth must still be a dot.
    EXPECT_EQ(drawnWith(ClockFormat::kT24H, 5, 43, 5).substr(42, 13), "13:07:09.42 .");
    EXPECT_EQ(row(6), std::string(80, '.'));
}

TEST_F(ClockOnScreen, FormatZeroLeavesTheMap) {
    EXPECT_EQ(drawnWith(ClockFormat::kNone, 1, 63, 1), std::string(80, '.'));
    EXPECT_EQ(row(2), std::string(80, '.'));
}

}  // namespace
}  // namespace screen
