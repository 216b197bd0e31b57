/*
 * Checks dayNumberOf and dateOf, which turn a date and time into a day number and back. A day
 * number counts millionths of a day, with 1 January 1900 as day 1; in the tables a digit mark
 * splits the days from the fraction. Two tables pin absolute values in both directions, a loop
 * checks that the functions undo one another, and the last tests feed values outside the usual
 * ranges. In this count 1900 and 2100 both have a 29 February.
 */
#include "calendar/day_number.h"

#include <gtest/gtest.h>

namespace calendar {
namespace {

// Takes the whole fixed-width text, so the blanks that pad the weekday are compared too.
std::string text(const DateText& t) {
    return std::string(t.begin(), t.end());
}

TEST(DayNumber, DatesToDayNumbers) {
    struct Case {
        int year, month, day, h, m, s, hs;
        DayNumber expected;
    };
    // The fraction is rounded to the nearest millionth: one second is 11.57 millionths and gives
    // 12. So 23:59:59.95 comes to 999999.42 and stays in its day, while 23:59:59.96 comes to
    // 999999.54 and becomes the next day.
    const Case cases[] = {
        {1900, 1, 1, 0, 0, 0, 0, 1'000000},
        {1992, 1, 25, 0, 0, 0, 0, 33628'000000},
        {1992, 1, 25, 12, 0, 0, 0, 33628'500000},
        {92, 1, 25, 0, 0, 0, 0, 33628'000000},  // two-digit years stand for 19xx
        {1999, 12, 31, 0, 0, 0, 0, 36525'000000},
        {2000, 3, 1, 0, 0, 0, 0, 36586'000000},
        {2100, 2, 29, 0, 0, 0, 0, 73110'000000},
        {2100, 3, 1, 0, 0, 0, 0, 73111'000000},
        {1992, 13, 1, 0, 0, 0, 0, 33970'000000},  // month 13: January of the next year
        {1992, 1, 0, 0, 0, 0, 0, 33603'000000},   // day 0: the last day of the month before
        {1992, 1, 25, 1, 0, 0, 0, 33628'041667},  // one hour
        {1992, 1, 25, 0, 1, 0, 0, 33628'000694},
        {1992, 1, 25, 0, 0, 1, 0, 33628'000012},
        {1992, 1, 25, 23, 59, 59, 95, 33628'999999},
        {1992, 1, 25, 23, 59, 59, 96, 33629'000000},
        {1992, 3, 26, 26, 0, 0, 0, 33690'083333},  // 26:00 is 02:00 the next day
        {1992, 3, 26, -1, 0, 0, 0, 33688'958333},  // a negative hour the previous day
        {1992, 14, 1, 0, 0, 0, 0, 34001'000000},   // further months carry on
    };
    for (const auto& c : cases)
        EXPECT_EQ(dayNumberOf(c.year, c.month, c.day, c.h, c.m, c.s, c.hs), c.expected)
            << c.year << "-" << c.month << "-" << c.day << " " << c.h;
}

TEST(DayNumber, DayNumbersToDates) {
    struct Case {
        DayNumber n;
        int year, month, day, h, m, s, hs;
        const char* text;
    };
    // On the way back the time is cut, not rounded: 041667 of a day is 3600.0288 seconds, shown as
    // 01:00:00.02. Day 60 is a date the Gregorian calendar lacks, so the weekdays before it run
    // one behind the real ones.
    const Case cases[] = {
        {1'000000, 1900, 1, 1, 0, 0, 0, 0, "01/01/1900  Sunday   "},
        {59'000000, 1900, 2, 28, 0, 0, 0, 0, "02/28/1900  Tuesday  "},
        {60'000000, 1900, 2, 29, 0, 0, 0, 0, "02/29/1900  Wednesday"},
        {61'000000, 1900, 3, 1, 0, 0, 0, 0, "03/01/1900  Thursday "},
        {366'000000, 1900, 12, 31, 0, 0, 0, 0, "12/31/1900  Monday   "},
        {367'000000, 1901, 1, 1, 0, 0, 0, 0, "01/01/1901  Tuesday  "},
        {33628'041667, 1992, 1, 25, 1, 0, 0, 2, "01/25/1992  Saturday "},
        {33628'999999, 1992, 1, 25, 23, 59, 59, 91, "01/25/1992  Saturday "},
        {36525'000000, 1999, 12, 31, 0, 0, 0, 0, "12/31/1999  Friday   "},
        {36586'000000, 2000, 3, 1, 0, 0, 0, 0, "03/01/2000  Wednesday"},
        {73110'000000, 2100, 2, 29, 0, 0, 0, 0, "02/29/2100  Monday   "},
        {99999'000000, 2173, 10, 12, 0, 0, 0, 0, "10/12/2173  Wednesday"},
    };
    for (const auto& c : cases) {
        const MomentParts d = dateOf(c.n);
        EXPECT_EQ(d.date.year, c.year) << c.n;
        EXPECT_EQ(d.date.month, c.month) << c.n;
        EXPECT_EQ(d.date.day, c.day) << c.n;
        EXPECT_EQ(d.time.hours, c.h) << c.n;
        EXPECT_EQ(d.time.minutes, c.m) << c.n;
        EXPECT_EQ(d.time.seconds, c.s) << c.n;
        EXPECT_EQ(d.time.hundredths, c.hs) << c.n;
        EXPECT_EQ(text(d.text), c.text) << c.n;
    }
}

TEST(DayNumber, EveryDayRoundTripsFrom1900To2173) {
    for (DayNumber n = 1; n <= 99999; ++n) {
        const MomentParts d = dateOf(n * kOneDay);
        // ASSERT ends the test at the first wrong day, where EXPECT could report thousands.
        ASSERT_EQ(dayNumberOf(d.date.year, d.date.month, d.date.day), n * kOneDay) << n;
    }
}

TEST(DayNumber, OutOfRangeInputStaysInsideTheRecords) {
    // Zero, a negative count and one of 9999999 days have no agreed date to compare with, so the
    // month's range is what is checked.
    for (DayNumber n : {DayNumber{0}, DayNumber{-5'000000}, DayNumber{9'999999'000000}}) {
        const MomentParts d = dateOf(n);
        EXPECT_GE(d.date.month, 1);
        EXPECT_LE(d.date.month, 12);
    }
}

// Months outside 1-12 move into other years, and days and hours beyond their ranges add on, so a
// wild date gives a definite day number (never an overflow).
TEST(DayNumber, OutOfRangeFieldsCarry) {
    struct Case {
        DayNumber wild, same;
    };
    // 49 hours are two days and one hour, so 1 January becomes 3 January 01:00. Both sides go
    // through dayNumberOf, so this checks the carrying and leaves absolute values to the first
    // table.
    const Case cases[] = {
        {dayNumberOf(1992, 14, 1), dayNumberOf(1993, 2, 1)},
        {dayNumberOf(1992, 0, 31), dayNumberOf(1991, 12, 31)},
        {dayNumberOf(1992, 3, 0), dayNumberOf(1992, 2, 29)},
        {dayNumberOf(1992, 1, 1, 49), dayNumberOf(1992, 1, 3, 1)},
        // -30000 months from 1992 (year number 92) is December of year number 92 - 2501; 30000
        // hours are 1250 days.
        {dayNumberOf(1992, -30000, 40, 30000, 0, 0, 0),
         dayNumberOf(-2409, 12, 0) + (40 + 1250) * kOneDay},
    };
    for (const Case& c : cases) EXPECT_EQ(c.wild, c.same);
}

}  // namespace
}  // namespace calendar
