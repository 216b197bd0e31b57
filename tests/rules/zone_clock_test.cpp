// POSIX TZ strings: every field range-checked with no overflow, and their clocks worked out as
// the C library works them out (cross-checked against glibc's localtime_r under TZ).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>

#include "rules/posix_tz.h"
#include "rules/tzdata/zone_clock.h"

namespace rules {
namespace {

TEST(PosixTzReading, FieldsOutOfRangeAreRefusedWithTheReason) {
    struct Case {
        const char* tz;
        const char* why;
    };
    // Most rows sit just past a limit: months 0 and 13, weeks 0 and 6, Julian days 0 and 366. The
    // hours of a change time may run from -167 to 167, so 168 and -168 are refused, and 2:60 gets
    // the same message although it is the minutes that are out of range. A daylight name without a
    // rule is refused, not given a default rule.
    const Case cases[] = {
        {"CET-1CEST,M13.5.0,M10.5.0/3", "a month outside 1-12"},
        {"CET-1CEST,M0.5.0,M10.5.0/3", "a month outside 1-12"},
        {"CET-1CEST,M3.6.0,M10.5.0/3", "a week outside 1-5"},
        {"CET-1CEST,M3.0.0,M10.5.0/3", "a week outside 1-5"},
        {"CET-1CEST,M3.5.7,M10.5.0/3", "a weekday outside 0-6"},
        {"CET-1CEST,M3.5,M10.5.0/3", "a weekday outside 0-6"},
        {"CET-1CEST,M3.5.0,M10.5.0/168", "a change time beyond 167 hours"},
        {"CET-1CEST,M3.5.0/-168,M10.5.0", "a change time beyond 167 hours"},
        {"CET-1CEST,M3.5.0/2:60,M10.5.0", "a change time beyond 167 hours"},
        {"CET-1CEST,J0,J300", "a Julian day outside 1-365"},
        {"CET-1CEST,J366,J300", "a Julian day outside 1-365"},
        {"CET-1CEST,366,300", "a day of the year outside 0-365"},
        {"CET-1CEST,M3.5.0", "one change only"},
        {"CET-1CEST,M3.5.0,M10.5.0,M11.1.0", "more after the rule"},
        {"CET-1CEST", "daylight time without a rule"},
        {"AAA25", "an unreadable TZ rule"},
        {"AAA-5:60", "an unreadable TZ rule"},
        {"AAA5:30:60", "an unreadable TZ rule"},
        {"AB5", "an unreadable TZ rule"},
        {"<AB>5", "an unreadable TZ rule"},
        {"<ABC5", "an unreadable TZ rule"},
        {"AAA5BBB25,M3.5.0,M10.5.0", "an unreadable daylight offset"},
        // Numbers far beyond any int: refused, never overflowed.
        {"AAA99999999999999BBB", "an unreadable TZ rule"},
        {"AAA5BBB,M99999999999.5.0,M10.5.0", "a month outside 1-12"},
        {"AAA5BBB,M3.5.0/99999999999999,M10.5.0", "a change time beyond 167 hours"},
        {"AAA5BBB,J99999999999999,J300", "a Julian day outside 1-365"},
        {"", "an unreadable TZ rule"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(parsePosix(c.tz, why)) << c.tz;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.tz << ": " << why;
    }
    std::string why;
    EXPECT_FALSE(parsePosix("EST5" + std::string(300, 'x'), why));
    EXPECT_NE(why.find("longer than any rule"), std::string::npos) << why;
}

TEST(PosixTzReading, MessagesShowOutsideTextEscapedAndCut) {
    std::string why;
    EXPECT_FALSE(
        parsePosix("\x1b[2J\x1b]0;owned\x07 and much more text than a line holds, on and on", why));
    EXPECT_EQ(why.find('\x1b'), std::string::npos) << why;
    EXPECT_EQ(why.find('\x07'), std::string::npos) << why;
    EXPECT_NE(why.find("\\x1B[2J"), std::string::npos) << why;
    EXPECT_NE(why.find("..."), std::string::npos) << why;
    // The backslash is escaped as well, so text that already holds \x0A cannot be mistaken for an
    // escaped newline.
    EXPECT_EQ(shownText("a\\b\nc"), "a\\x5Cb\\x0Ac");
    EXPECT_EQ(shownText("abcdef", 3), "abc...");
}

TEST(PosixTzReading, EveryFormReads) {
    struct Case {
        const char* tz;
        int standard, daylight;  // seconds east; daylight 0: none
        ChangeRule::Form form;
        int first, seconds;  // the change to daylight time: month or day, and its time
    };
    using F = ChangeRule::Form;
    // TZ counts hours west of Greenwich and the fields count seconds east, so signs flip: EST5
    // gives -18000, and <+0545>-5:45 gives 18000 + 2700 = 20700. A daylight name without an offset
    // is one hour ahead of standard time, and a change without a time falls at 02:00, that is
    // 7200.
    const Case cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 3600, 7200, F::kMonthWeekDay, 3, 7200},
        {"<+0545>-5:45", 20700, 0, F::kMonthWeekDay, 0, 0},
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", -7200, -3600, F::kMonthWeekDay, 3, -3600},
        {"IST-2IDT,M3.4.4/26,M10.5.0", 7200, 10800, F::kMonthWeekDay, 3, 26 * 3600},
        {"EST5EDT,0/0,J365/25", -18000, -14400, F::kDayOfYear, 0, 0},
        {"XST3XDT,J60,J300", -10800, -7200, F::kJulian, 60, 7200},
        {"LMT-0:01:15", 75, 0, F::kMonthWeekDay, 0, 0},
        {"AAA+24BBB-24,M1.1.0/167,M12.5.6/-167", -86400, 86400, F::kMonthWeekDay, 1, 167 * 3600},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto zone = parsePosix(c.tz, why);
        ASSERT_TRUE(zone) << c.tz << ": " << why;
        EXPECT_EQ(zone->standardSeconds, c.standard) << c.tz;
        // A zone without daylight time has no value here and reads as 0, which no row uses as a
        // real daylight offset.
        EXPECT_EQ(zone->daylightSeconds.value_or(0), c.daylight) << c.tz;
        if (c.daylight == 0) continue;
        ASSERT_TRUE(zone->toDaylight) << c.tz;
        EXPECT_EQ(zone->toDaylight->form, c.form) << c.tz;
        EXPECT_EQ(c.form == F::kMonthWeekDay ? zone->toDaylight->month : zone->toDaylight->day,
                  c.first)
            << c.tz;
        EXPECT_EQ(zone->toDaylight->seconds, c.seconds) << c.tz;
    }
}

// A random rule of every form, as a TZ string.
std::string randomRule(std::mt19937& random) {
    auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    auto change = [&]() {
        std::string text;
        switch (pick(0, 2)) {
            case 0:
                text = "M" + std::to_string(pick(1, 12)) + "." + std::to_string(pick(1, 5)) + "." +
                       std::to_string(pick(0, 6));
                break;
            case 1:
                text = "J" + std::to_string(pick(1, 365));
                break;
            // Without the J, days count from 0 and 29 February counts too, so 365 exists in leap
            // years only.
            default:
                text = std::to_string(pick(0, 365));
        }
        // The time is always written out and stays within one day; EveryFormReads covers negative
        // times, times past 24 hours and the default.
        return text + "/" + std::to_string(pick(0, 23)) + ":" + std::to_string(pick(0, 59));
    };
    const int west = pick(-12, 12);
    return "XST" + std::to_string(west) + "XDT," + change() + "," + change();
}

TEST(ZoneClock, PosixRulesAgreeWithTheCLibrary) {
    std::mt19937 random(20261220);
    const char* old = std::getenv("TZ");
    // Copied before the loop, because setenv may overwrite or free the text getenv points to.
    // After this, old is only tested for null.
    const std::string saved = old ? old : "";
    for (int round = 0; round < 300; ++round) {
        const std::string tz = randomRule(random);
        std::string why;
        const auto zone = parsePosix(tz, why);
        ASSERT_TRUE(zone) << tz << ": " << why;
        ::setenv("TZ", tz.c_str(), 1);
        ::tzset();
        for (int sample = 0; sample < 40; ++sample) {
            // 1971 to 2099, leaving out the days around New Year, where glibc takes the UTC year.
            const std::time_t t =
                std::uniform_int_distribution<std::time_t>(31'536'000, 4'102'444'800)(random);
            std::tm utc{};
            ::gmtime_r(&t, &utc);
            // tm_yday counts from 0, so 2 to 362 keeps 3 January to 29 December, or to 28 December
            // in a leap year.
            if (utc.tm_yday < 2 || utc.tm_yday > 362) continue;
            // localtime_r is not required to read TZ again by itself, so the tzset after each
            // setenv is what makes it follow the new rule.
            std::tm local{};
            ::localtime_r(&t, &local);
            const LocalTime ours = posixLocalTime(*zone, t);
            EXPECT_EQ(ours.utcOffset, local.tm_gmtoff) << tz << " at " << t;
            EXPECT_EQ(ours.daylight, local.tm_isdst > 0) << tz << " at " << t;
        }
    }
    // An unset TZ and an empty one are different settings, and saved is empty for both, so old
    // decides which to put back. The last tzset makes the C library take it up for later tests.
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(ZoneClock, DaylightTimeAllYearAndChangesFound) {
    std::string why;
    // Daylight time starts at 00:00 on 1 January and ends at 25:00 daylight time on 31 December.
    // That is 24:00 standard time, the very moment it starts again, so no gap of standard time
    // opens at New Year.
    const auto always = parsePosix("EST5EDT,0/0,J365/25", why);
    ASSERT_TRUE(always) << why;
    // 1704085200 is 05:00 UTC on 1 January 2024, midnight in EST, and so the exact instant where
    // one daylight period meets the next.
    for (std::int64_t t : {0LL, 1'700'000'000LL, 1'704'085'200LL, 4'000'000'000LL})
        EXPECT_TRUE(posixLocalTime(*always, t).daylight) << t;
    const auto london = parsePosix("GMT0BST,M3.5.0/1,M10.5.0", why);
    ASSERT_TRUE(london) << why;
    const ZoneClock clock(*london);
    // 2026: 29 March 01:00 UTC and 25 October 01:00 UTC.
    const auto changes = clock.changes(1'767'225'600, 1'798'761'600);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], 1'774'746'000);
    EXPECT_EQ(changes[1], 1'792'890'000);
}

// Draws random instants between neighbouring points and compares each with the clock at the first
// of the two. A change that changePoints left out would show as a differing offset once a sample
// fell behind it.
TEST(ZoneClock, TheClockStaysTheSameBetweenItsChangePoints) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        const std::string tz = randomRule(random);
        std::string why;
        const auto zone = parsePosix(tz, why);
        ASSERT_TRUE(zone) << tz;
        const ZoneClock clock(*zone);
        const std::int64_t from = 1'767'225'600, to = from + 3 * 366 * 86'400;
        const auto points = clock.changePoints(from, to);
        // Writing k + 1 on the left avoids the wrap-around that size() - 1 would give for an empty
        // list.
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            // Only pairs wholly inside the range count. A span of one second holds nothing but its
            // first point, and a span of 0 would hand the distribution a low bound above its high
            // one.
            if (points[k] < from || points[k + 1] > to || points[k + 1] - points[k] < 2) continue;
            const LocalTime first = clock.at(points[k]);
            for (int sample = 0; sample < 4; ++sample) {
                // Both ends are included, so the last possible draw is one second before the next
                // point, where the offset may change.
                const std::int64_t t = std::uniform_int_distribution<std::int64_t>(
                    points[k], points[k + 1] - 1)(random);
                EXPECT_EQ(clock.at(t).utcOffset, first.utcOffset) << tz << " at " << t;
            }
        }
    }
}

}  // namespace
}  // namespace rules
