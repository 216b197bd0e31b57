/*
 * Checks the daylight-saving arithmetic: the moments a ten-word rule names in a year, UTC to local
 * time with TZENDDST, and local time to UTC with TZ_GET_ZULU. Both conversions return 4 where
 * daylight time applies and 0 where it does not, and write the converted time through a reference.
 * Fixed tables cover a northern and a southern rule, a city that does not observe, and rules that
 * mean no daylight time. A fixture then compares TZENDDST with glibc on random rules; it changes
 * the process's TZ variable and so has to put it back.
 */
#include "calendar/daylight_saving.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

namespace calendar {
namespace {

// The rule holds two halves of five words, the change to daylight time and then the change back:
// month, ordinal (5 for the last), weekday (1 for Sunday), hour and minute. The offset is in
// hundredths of an hour east of UTC.
CityClock city(std::array<std::int16_t, 10> rule, std::int16_t offset, std::uint8_t observe = 'Y') {
    CityClock c;
    for (int i = 0; i < 10; ++i) c.setRule(i, rule[static_cast<std::size_t>(i)]);
    c.setOffset(offset);
    c.setObserve(observe);
    return c;
}

// Daylight time from the first Sunday of April at 2:00 to the last Sunday of October at 2:00, five
// hours west of UTC.
const CityClock kEastern = city({4, 1, 1, 2, 0, 10, 5, 1, 2, 0}, -500);
// Sydney: to daylight time on the first Sunday of October at 2:00, back on the first Sunday of
// April at 3:00 daylight time.
const CityClock kSydney = city({10, 1, 1, 2, 0, 4, 1, 1, 3, 0}, 1000);

// The text shows the cut hundredths of dateOf, so a moment rounded down by a fraction of a
// millionth reads as the second before; the expected strings below have this in them.
std::string clock(DayNumber n) {
    const auto t = dateOf(n);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%02d", t.date.year,
                  t.date.month, t.date.day, t.time.hours, t.time.minutes, t.time.seconds,
                  t.time.hundredths);
    return buffer;
}

// Hundredths of an hour become millionths of a day, rounded to the nearest: 5.5 hours are
// 229166.67 millionths, hence 229167.
TEST(DaylightSaving, Offsets) {
    EXPECT_EQ(offsetAsDayNumber(-500), -208333);
    EXPECT_EQ(offsetAsDayNumber(550), 229167);
    EXPECT_EQ(offsetAsDayNumber(575), 239583);
    EXPECT_EQ(offsetAsDayNumber(1200), 500000);
}

TEST(DaylightSaving, ChangeMoments) {
    struct Case {
        int month, ordinal, weekday, hour, minute, year;
        int y, m, d, h, mi;
    };
    // In the last two rows the values still land on a definite moment. Month 0 is December 1991,
    // weekday 0 acts as Saturday, and ordinal 0 lies a week before the first one, 7 December,
    // which gives 30 November. Ordinal 9 counts as the last, weekday -3 as Wednesday, and hour -5
    // goes back from 27 January 1993 to 19:00 the day before.
    const Case cases[] = {
        {4, 1, 1, 2, 0, 1992, 1992, 4, 5, 2, 0},
        {10, 5, 1, 2, 0, 1992, 1992, 10, 25, 2, 0},
        {3, 5, 7, 2, 0, 1992, 1992, 3, 28, 2, 0},    // weekday 7: the last Saturday
        {12, 5, 1, 0, 0, 1992, 1992, 12, 27, 0, 0},  // looks back from 1 January 1993
        {3, 4, 5, 26, 0, 1992, 1992, 3, 27, 2, 0},   // 4th Thursday at 26:00: Friday 02:00
        {3, 2, 1, 2, 30, 2026, 2026, 3, 8, 2, 30},
        {0, 0, 0, 0, 0, 1992, 1991, 11, 30, 0, 0},  // nonsense still ends
        {13, 9, -3, -5, 0, 1992, 1993, 1, 26, 19, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(changeMoment(c.month, c.ordinal, c.weekday, c.hour, c.minute, c.year),
                  dayNumberOf(c.y, c.m, c.d, c.h, c.mi))
            << c.month << "/" << c.ordinal << "/" << c.weekday;
    // As a clock shows it, 02:00 (0.083333) is just before the full minute.
    EXPECT_EQ(clock(changeMoment(4, 1, 1, 2, 0, 1992)), "1992-04-05 01:59:59.97");
}

TEST(DaylightSaving, UtcToLocalAroundTheChanges) {
    struct Case {
        DayNumber utc;
        const char* local;
        int code;
    };
    // The odd hundredths come from adding rounded parts: 07:00 UTC is 291667, less 208333 for the
    // offset and plus 41667 for the daylight hour makes 125001, which is 03:00:00.08. In October
    // local time falls from 01:59 back to 01:00, and the code tells the two passes apart.
    const Case cases[] = {
        {dayNumberOf(1992, 4, 5, 6, 59), "1992-04-05 01:59:00.00", 0},
        {dayNumberOf(1992, 4, 5, 7, 0), "1992-04-05 03:00:00.08", 4},
        {dayNumberOf(1992, 10, 25, 5, 59), "1992-10-25 01:59:00.09", 4},
        {dayNumberOf(1992, 10, 25, 6, 0), "1992-10-25 01:00:00.02", 0},
    };
    for (const auto& c : cases) {
        DayNumber local = 0;
        EXPECT_EQ(TZENDDST(kEastern, c.utc, local), c.code) << clock(c.utc);
        EXPECT_EQ(clock(local), c.local) << clock(c.utc);
    }
}

// Local times as day numbers, within the rounding of six decimals.
void expectNear(DayNumber actual, int y, int m, int d, int h, int mi) {
    // Two millionths of a day are about 0.17 seconds, enough for the rounding of the offset and
    // the daylight hour but far less than a wrong minute.
    EXPECT_LE(std::abs(actual - dayNumberOf(y, m, d, h, mi)), 2)
        << clock(actual) << " for " << y << "-" << m << "-" << d << " " << h << ":" << mi;
}

TEST(DaylightSaving, UtcToLocalThroughTheYear) {
    struct Case {
        int y, m, d, h, mi;
        int code;
        int ly, lm, ld, lh, lmi;
    };
    // The last row crosses into the year before: 03:00 UTC on 1 January is still 22:00 on 31
    // December in local time.
    const Case cases[] = {
        {1992, 1, 25, 15, 15, 0, 1992, 1, 25, 10, 15},
        {1992, 7, 4, 16, 0, 4, 1992, 7, 4, 12, 0},
        {1992, 1, 1, 3, 0, 0, 1991, 12, 31, 22, 0},
    };
    for (const auto& c : cases) {
        DayNumber local = 0;
        EXPECT_EQ(TZENDDST(kEastern, dayNumberOf(c.y, c.m, c.d, c.h, c.mi), local), c.code);
        expectNear(local, c.ly, c.lm, c.ld, c.lh, c.lmi);
    }
}

TEST(DaylightSaving, LocalToUtcAroundTheChanges) {
    struct Case {
        DayNumber local;
        const char* utc;
        int code;
    };
    // The skipped 02:00 in April is read as daylight time, so it gives 06:00 UTC, earlier than the
    // result for 01:59. In October the end moment itself still belongs to daylight time and
    // standard time starts after it: one second makes the result jump by an hour.
    const Case cases[] = {
        {dayNumberOf(1992, 4, 5, 1, 59), "1992-04-05 06:58:59.98", 0},
        {dayNumberOf(1992, 4, 5, 2, 0), "1992-04-05 05:59:59.91", 4},
        {dayNumberOf(1992, 10, 25, 2, 0, 0), "1992-10-25 05:59:59.91", 4},
        {dayNumberOf(1992, 10, 25, 2, 0, 1), "1992-10-25 07:00:00.97", 0},
    };
    for (const auto& c : cases) {
        DayNumber utc = 0;
        EXPECT_EQ(TZ_GET_ZULU(kEastern, utc, c.local), c.code) << clock(c.local);
        EXPECT_EQ(clock(utc), c.utc) << clock(c.local);
    }
}

TEST(DaylightSaving, CitiesThatDoNotObserveGetOnlyTheOffset) {
    // The rule would put 4 July in daylight time, so code 0 and the plain 5:30 show that the
    // observe flag outranks the rule words.
    const CityClock c = city({4, 1, 1, 2, 0, 10, 5, 1, 2, 0}, 550, 'N');
    DayNumber local = 0, utc = 0;
    EXPECT_EQ(TZENDDST(c, dayNumberOf(1992, 7, 4, 12, 0), local), 0);
    expectNear(local, 1992, 7, 4, 17, 30);
    EXPECT_EQ(TZ_GET_ZULU(c, utc, dayNumberOf(1992, 7, 4, 17, 30)), 0);
    expectNear(utc, 1992, 7, 4, 12, 0);
}

// A rule whose begin comes later in the year than its end has daylight time over the turn of
// the year, not never.
TEST(DaylightSaving, ARuleWhoseTwoMomentsAreTheSameMeansNever) {
    // The first Sunday of January 2026 (the 4th) at 00:00, twice; and the last Sunday of March.
    for (const CityClock& never :
         {city({1, 1, 1, 0, 0, 1, 1, 1, 0, 0}, 100), city({3, 5, 1, 2, 0, 3, 5, 1, 2, 0}, 100)}) {
        // The instants include the shared moments themselves, where a comparison that takes in one
        // end could let daylight time through for an instant.
        for (const DayNumber local :
             {dayNumberOf(2026, 1, 4), dayNumberOf(2026, 3, 29, 2), dayNumberOf(2026, 3, 29, 1, 59),
              dayNumberOf(2026, 7, 1, 12)}) {
            DayNumber utc = 0, back = 0;
            // Equality is exact here, without the tolerance of expectNear, since the same rounded
            // offset is taken off and then added back.
            EXPECT_EQ(TZ_GET_ZULU(never, utc, local), 0) << clock(local);
            EXPECT_EQ(utc, local - offsetAsDayNumber(100)) << clock(local);
            EXPECT_EQ(TZENDDST(never, utc, back), 0) << clock(local);
            EXPECT_EQ(back, local) << clock(local);
        }
    }
    EXPECT_FALSE(daylightAtLocalTime(kNoDaylightRule, dayNumberOf(2026, 1, 4)));
    EXPECT_FALSE(daylightAtStandardTime(kNoDaylightRule, dayNumberOf(2026, 1, 4)));
}

TEST(DaylightSaving, SouthernHemisphere) {
    struct Case {
        int y, m, d, h, mi;
        int code;
        int ly, lm, ld, lh, lmi;
    };
    // Daylight time spans the turn of the year here, so both January and the end of December have
    // code 4. The end at 3:00 daylight time is 2:00 standard time, which is 16:00 UTC the day
    // before.
    const Case cases[] = {
        {2026, 1, 15, 0, 0, 4, 2026, 1, 15, 11, 0},
        {2026, 4, 4, 15, 59, 4, 2026, 4, 5, 2, 59},  // 02:59 daylight time
        {2026, 4, 4, 16, 0, 0, 2026, 4, 5, 2, 0},    // back to standard time
        {2026, 7, 1, 0, 0, 0, 2026, 7, 1, 10, 0},
        {2026, 10, 3, 15, 59, 0, 2026, 10, 4, 1, 59},
        {2026, 10, 3, 16, 0, 4, 2026, 10, 4, 3, 0},
        {2026, 12, 31, 20, 0, 4, 2027, 1, 1, 7, 0},
    };
    for (const auto& c : cases) {
        DayNumber local = 0;
        EXPECT_EQ(TZENDDST(kSydney, dayNumberOf(c.y, c.m, c.d, c.h, c.mi), local), c.code)
            << c.m << "-" << c.d << " " << c.h << ":" << c.mi;
        expectNear(local, c.ly, c.lm, c.ld, c.lh, c.lmi);
    }
    DayNumber utc = 0;
    EXPECT_EQ(TZ_GET_ZULU(kSydney, utc, dayNumberOf(2026, 1, 15, 11, 0)), 4);
    expectNear(utc, 2026, 1, 15, 0, 0);
    EXPECT_EQ(TZ_GET_ZULU(kSydney, utc, dayNumberOf(2026, 7, 1, 10, 0)), 0);
    EXPECT_EQ(TZ_GET_ZULU(kSydney, utc, dayNumberOf(2026, 4, 5, 3, 0)), 4);  // E is daylight time
    // One second past the end moment the answer changes to standard time.
    EXPECT_EQ(TZ_GET_ZULU(kSydney, utc, dayNumberOf(2026, 4, 5, 3, 0, 1)), 0);
}

// The rule arithmetic agrees with glibc's reading of the same rule as a POSIX TZ string.
class AgainstGlibc : public ::testing::Test {
  protected:
    // The value is copied into a string because the pointer from getenv may not outlive the setenv
    // calls of the test.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        if (tz) saved_ = tz, hadTz_ = true;
    }
    // Runs after a failed ASSERT too. A variable that was not set is removed rather than set
    // empty, as glibc reads an empty TZ as UTC and a missing one as the system's zone.
    void TearDown() override {
        if (hadTz_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::string saved_;
    bool hadTz_ = false;
};

std::string posixOffset(int hundredths) {
    // POSIX counts west as positive: local + offset = UTC.
    const int minutes = -hundredths * 60 / 100;
    // The sign is printed apart from the digits because whole hours would lose it: an offset of 50
    // gives -30 minutes, whose hour part is 0, and has to read -0:30.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%d:%02d", minutes < 0 ? "-" : "",
                  std::abs(minutes) / 60, std::abs(minutes) % 60);
    return buffer;
}

TEST_F(AgainstGlibc, RandomRulesAndInstants) {
    // The fixed seed repeats the same rules and instants on every run with the same library, so a
    // failure can be reproduced.
    std::mt19937 random(20261220);
    auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    int compared = 0;
    for (int ruleNumber = 0; ruleNumber < 300; ++ruleNumber) {
        std::array<std::int16_t, 10> rule{};
        for (int half = 0; half < 2; ++half) {
            rule[half * 5 + 0] = static_cast<std::int16_t>(uniform(1, 12));
            rule[half * 5 + 1] = static_cast<std::int16_t>(uniform(1, 5));
            rule[half * 5 + 2] = static_cast<std::int16_t>(uniform(1, 7));
            rule[half * 5 + 3] = static_cast<std::int16_t>(uniform(0, 23));
            rule[half * 5 + 4] = static_cast<std::int16_t>(uniform(0, 59));
        }
        // From -1200 to 1300, that is 12 hours west to 13 hours east; steps of 25 are whole
        // quarter hours, so posixOffset loses nothing in its division.
        const auto offset = static_cast<std::int16_t>(uniform(-48, 52) * 25);  // quarter hours
        const CityClock c = city(rule, offset);
        char tz[96];
        // POSIX counts weekdays from 0 for Sunday, hence the minus 1, and takes week 5 as the
        // last, as the rule does. No offset follows XDT, which means one hour ahead of XST.
        std::snprintf(tz, sizeof tz, "XST%sXDT,M%d.%d.%d/%d:%02d,M%d.%d.%d/%d:%02d",
                      posixOffset(offset).c_str(), rule[0], rule[1], rule[2] - 1, rule[3], rule[4],
                      rule[5], rule[6], rule[7] - 1, rule[8], rule[9]);
        setenv("TZ", tz, 1);
        // localtime_r need not look at TZ again by itself, so without this call it could go on
        // using the zone of the rule before.
        tzset();
        for (int sample = 0; sample < 40; ++sample) {
            // The years stop short of 2100, where dayNumberOf counts a 29 February that glibc does
            // not have.
            const int year = uniform(1990, 2089);
            const DayNumber utc = dayNumberOf(year, 1, 1) +
                                  static_cast<DayNumber>(uniform(0, 364)) * kOneDay +
                                  uniform(0, 86399) * 1'000'000LL / 86'400;
            const auto u = dateOf(utc);
            // Leave out the day around 1 January, where glibc works in the UTC year.
            if ((u.date.month == 1 && u.date.day <= 2) || (u.date.month == 12 && u.date.day >= 30))
                continue;
            const auto [begin, end] = changeMoments(c, u.date.year);
            const DayNumber gap = begin > end ? begin - end : end - begin;
            // Changes less than two hours apart are left out, since the one-hour shift is then as
            // large as the span between them or nearly so.
            if (gap < 2 * kOneHour) continue;
            tm utcTm{};
            utcTm.tm_year = u.date.year - 1900;
            utcTm.tm_mon = u.date.month - 1;
            utcTm.tm_mday = u.date.day;
            utcTm.tm_hour = u.time.hours;
            utcTm.tm_min = u.time.minutes;
            utcTm.tm_sec = u.time.seconds;
            // timegm reads the fields as UTC whatever TZ holds; mktime would apply the rule under
            // test.
            const time_t when = timegm(&utcTm);
            tm local{};
            localtime_r(&when, &local);
            DayNumber ours = 0;
            // The instant is built again from whole seconds, without the hundredths of utc, so
            // both sides convert the same moment.
            const int code = TZENDDST(c,
                                      dayNumberOf(u.date.year, u.date.month, u.date.day,
                                                  u.time.hours, u.time.minutes, u.time.seconds),
                                      ours);
            const DayNumber theirs =
                dayNumberOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec);
            ASSERT_EQ(code == kDaylightTime, local.tm_isdst > 0) << tz << " at " << clock(utc);
            ASSERT_LE(std::abs(ours - theirs), 2) << tz << " at " << clock(utc);
            ++compared;
        }
    }
    // Of 12000 samples some are skipped above; this keeps the test from passing when nearly all of
    // them are.
    EXPECT_GT(compared, 5000);
}

}  // namespace
}  // namespace calendar
