// POSIX TZ strings: every field range-checked with no overflow, and their clocks worked out as
// the C library works them out (cross-checked against glibc's localtime_r under TZ).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <random>
#include <utility>
#include <vector>

#include "rules/posix_tz.h"
#include "rules/tzdata/zone_clock.h"

namespace rules {
namespace {

// Each refusal names the field it refuses, and for a change which of the two it is.
TEST(PosixTzReading, FieldsOutOfRangeAreRefusedWithTheReason) {
    struct Case {
        const char* tz;
        const char* why;
    };
    const char* const kToDaylight = " for the change to daylight time: ";
    const Case cases[] = {
        {"CET-1CEST,M13.5.0,M10.5.0/3", "a month outside 1-12 for the change to daylight time"},
        {"CET-1CEST,M0.5.0,M10.5.0/3", "a month outside 1-12 for the change to daylight time"},
        {"CET-1CEST,M3.5.0,M0.5.0/3", "a month outside 1-12 for the change back"},
        {"CET-1CEST,M3.6.0,M10.5.0/3", "a week outside 1-5 for the change to daylight time"},
        {"CET-1CEST,M3.0.0,M10.5.0/3", "a week outside 1-5 for the change to daylight time"},
        {"CET-1CEST,M3.5.0,M10.9.0/3", "a week outside 1-5 for the change back"},
        {"CET-1CEST,M3.5.7,M10.5.0/3", "a weekday outside 0-6 for the change to daylight time"},
        {"CET-1CEST,M3.5,M10.5.0/3", "no weekday after the week for the change to daylight time"},
        {"CET-1CEST,M3,M10.5.0/3", "no week after the month for the change to daylight time"},
        {"CET-1CEST,M3.5.0,M10.5.0/168", "a change time beyond 167 hours for the change back"},
        {"CET-1CEST,M3.5.0/-168,M10.5.0",
         "a change time beyond 167 hours for the change to daylight time"},
        {"CET-1CEST,M3.5.0/2:60,M10.5.0",
         "minutes outside 0-59 in a change time for the change to daylight time"},
        {"CET-1CEST,M3.5.0/2:00:60,M10.5.0",
         "seconds outside 0-59 in a change time for the change to daylight time"},
        {"CET-1CEST,M3.5.0/,M10.5.0",
         "a change time without its hours for the change to daylight time"},
        {"CET-1CEST,J0,J300", "a Julian day outside 1-365 for the change to daylight time"},
        {"CET-1CEST,J366,J300", "a Julian day outside 1-365 for the change to daylight time"},
        {"CET-1CEST,J60,J366", "a Julian day outside 1-365 for the change back"},
        {"CET-1CEST,366,300", "a day of the year outside 0-365 for the change to daylight time"},
        {"CET-1CEST,X3.5.0,M10.5.0",
         "a date that is none of Mm.w.d, Jn and n for the change to daylight time"},
        {"CET-1CEST,M3.5.0", "one change only"},
        {"CET-1CEST,M3.5.0;M10.5.0", "more after the change to daylight time"},
        {"CET-1CEST,M3.5.0,M10.5.0,M11.1.0", "more after the rule"},
        {"CET-1CEST", "daylight time without a rule"},
        {"CET-1CEST-2X", "more after the daylight offset"},
        {"AAA25", "the standard offset beyond 24 hours"},
        {"AAA", "the standard offset without its hours"},
        {"AAA-5:60", "minutes outside 0-59 in the standard offset"},
        {"AAA5:30:60", "seconds outside 0-59 in the standard offset"},
        {"AB5", "a name of standard time shorter than three letters"},
        {"<AB>5", "a name of standard time shorter than three characters"},
        {"<ABC5", "a name of standard time without its closing >"},
        {"5EST", "no name of standard time"},
        {"EST5ED4", "a name of daylight time shorter than three letters"},
        {"AAA5BBB25,M3.5.0,M10.5.0", "the daylight offset beyond 24 hours"},
        {"AAA5BBB-1:75,M3.5.0,M10.5.0", "minutes outside 0-59 in the daylight offset"},
        // Numbers far beyond any int: refused, never overflowed.
        {"AAA99999999999999BBB", "the standard offset beyond 24 hours"},
        {"AAA5BBB,M99999999999.5.0,M10.5.0",
         "a month outside 1-12 for the change to daylight time"},
        {"AAA5BBB,M3.5.0/99999999999999,M10.5.0",
         "a change time beyond 167 hours for the change to daylight time"},
        {"AAA5BBB,J99999999999999,J300",
         "a Julian day outside 1-365 for the change to daylight time"},
        {"", "no name of standard time"},
    };
    // The string itself follows the field, quoted.
    std::string quoted;
    EXPECT_FALSE(parsePosix("CET-1CEST,M13.5.0,M10.5.0/3", quoted));
    EXPECT_EQ(quoted, std::string("a month outside 1-12") + kToDaylight +
                          "\"CET-1CEST,M13.5.0,M10.5.0/3\"");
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
    const Case cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 3600, 7200, F::kMonthWeekDay, 3, 7200},
        {"<+0545>-5:45", 20700, 0, F::kMonthWeekDay, 0, 0},
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", -7200, -3600, F::kMonthWeekDay, 3, -3600},
        {"IST-2IDT,M3.4.4/26,M10.5.0", 7200, 10800, F::kMonthWeekDay, 3, 26 * 3600},
        {"EST5EDT,0/0,J365/25", -18000, -14400, F::kDayOfYear, 0, 0},
        {"XST3XDT,J60,J300", -10800, -7200, F::kJulian, 60, 7200},
        {"LMT-0:01:15", 75, 0, F::kMonthWeekDay, 0, 0},
        {"AAA+24BBB-24,M1.1.0/167,M12.5.6/-167", -86400, 86400, F::kMonthWeekDay, 1, 167 * 3600},
        // Leading zeros, as the C library reads them.
        {"EST05EDT04,M03.02.0/002,M11.1.00", -18000, -14400, F::kMonthWeekDay, 3, 7200},
        {"EST5EDT,M3.2.00,M11.001.0", -18000, -14400, F::kMonthWeekDay, 3, 7200},
        {"XST3XDT,J060/01:05,J0300", -10800, -7200, F::kJulian, 60, 3900},
        {"XST3XDT,0059,300", -10800, -7200, F::kDayOfYear, 59, 7200},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto zone = parsePosix(c.tz, why);
        ASSERT_TRUE(zone) << c.tz << ": " << why;
        EXPECT_EQ(zone->standardSeconds, c.standard) << c.tz;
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

// The reference the zone clock is checked against: each year's two changes worked out for
// that year alone from <chrono>'s calendar, all of them in time order, and the last one up to
// the moment decides (as the tz code's own localtime builds its transitions, year by year);
// a change back a whole year after the change to daylight time means daylight time all year.
namespace reference {
namespace chr = std::chrono;

chr::sys_days changeDay(const ChangeRule& c, int y) {
    const chr::year year{y};
    switch (c.form) {
        case ChangeRule::Form::kJulian:
            return chr::sys_days{year / chr::January / 1} +
                   chr::days{c.day - 1 + (year.is_leap() && c.day >= 60 ? 1 : 0)};
        case ChangeRule::Form::kDayOfYear:
            return chr::sys_days{year / chr::January / 1} + chr::days{c.day};
        case ChangeRule::Form::kMonthWeekDay:
            break;
    }
    const chr::weekday weekday{static_cast<unsigned>(c.weekday - 1)};
    const chr::month month{static_cast<unsigned>(c.month)};
    return c.week == 5 ? chr::sys_days{year / month / weekday[chr::last]}
                       : chr::sys_days{year / month / weekday[static_cast<unsigned>(c.week)]};
}

std::int64_t changeAt(const ChangeRule& c, int year, int offsetBefore) {
    return changeDay(c, year).time_since_epoch() / chr::seconds(1) + c.seconds - offsetBefore;
}

int yearOf(std::int64_t t) {
    return static_cast<int>(
        chr::year_month_day{chr::floor<chr::days>(chr::sys_seconds{chr::seconds{t}})}.year());
}

bool daylight(const PosixZone& zone, std::int64_t utc) {
    const int year = yearOf(utc + zone.standardSeconds);
    const auto start = [&](int y) { return changeAt(*zone.toDaylight, y, zone.standardSeconds); };
    const auto end = [&](int y) { return changeAt(*zone.toStandard, y, *zone.daylightSeconds); };
    if (end(year) - start(year) >= (chr::year{year}.is_leap() ? 366 : 365) * 86'400LL) return true;
    std::vector<std::pair<std::int64_t, bool>> changes;
    for (int y = year - 2; y <= year + 2; ++y) {
        changes.emplace_back(start(y), true);
        changes.emplace_back(end(y), false);
    }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    bool inDaylight = false;
    for (const auto& [at, toDaylight] : changes)
        if (at <= utc) inDaylight = toDaylight;
    return inDaylight;
}

// Whether the rule's two changes come in another order in the year than in the year before: the
// C library takes each year alone (glibc's localtime), which then differs from the reference.
bool orderChanges(const PosixZone& zone, int year) {
    const auto order = [&](int y) {
        return changeAt(*zone.toDaylight, y, zone.standardSeconds) <
               changeAt(*zone.toStandard, y, *zone.daylightSeconds);
    };
    return order(year) != order(year - 1);
}

}  // namespace reference

TEST(ZoneClock, PosixRulesAgreeWithTheCLibrary) {
    std::mt19937 random(20261220);
    const char* old = std::getenv("TZ");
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
            if (utc.tm_yday < 2 || utc.tm_yday > 362) continue;
            const LocalTime ours = posixLocalTime(*zone, t);
            // A rule whose changes swap places between years (the last Saturday of September
            // and 26 September) is the reference's to judge: glibc takes each year alone.
            if (reference::orderChanges(*zone, utc.tm_year + 1900)) {
                EXPECT_EQ(ours.daylight, reference::daylight(*zone, t)) << tz << " at " << t;
                continue;
            }
            std::tm local{};
            ::localtime_r(&t, &local);
            EXPECT_EQ(ours.utcOffset, local.tm_gmtoff) << tz << " at " << t;
            EXPECT_EQ(ours.daylight, local.tm_isdst > 0) << tz << " at " << t;
        }
    }
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

// The first and last days of the year, where a change of one year can fall on the other side
// of New Year on the local clock (the change back of "0,365" at 02:00 on 1 January, a change
// at 24:00 on the last Sunday of December or at -1:00 on the first of January): every quarter
// hour of 28 December to 4 January, 2023-2024 to 2027-2028, against the reference.
TEST(ZoneClock, TheYearBoundaryAgreesWithTheReference) {
    const char* const rules[] = {
        "CET-1CEST,0,365",
        "CET-1CEST,J1/0,J365/24",
        "EST5EDT,M3.2.0,M11.1.0",
        "<+10>-10<+11>,M10.1.0,M4.1.0/3",
        "<+13>-13<+14>,M11.1.0,M1.3.0/3",
        "XST-10XDT,J1/0,J365/23",
        "AAA5BBB,J365/23:30,M1.1.0/1",
        "<-03>3<-02>,M12.5.0/24,M1.1.0/-1",
        "XST-13XDT,M1.1.0/0,M12.5.6/23",
        "XST11XDT,0/0,364/23",
        "XST-12XDT,M12.5.0/30,M1.1.0/-20",
    };
    for (const char* tz : rules) {
        std::string why;
        const auto zone = parsePosix(tz, why);
        ASSERT_TRUE(zone) << tz << ": " << why;
        for (int year = 2023; year <= 2027; ++year) {
            namespace chr = std::chrono;
            const std::int64_t from =
                chr::sys_days{chr::year{year} / chr::December / 28}.time_since_epoch() /
                chr::seconds(1);
            for (std::int64_t t = from; t < from + 7 * 86'400; t += 900) {
                const LocalTime ours = posixLocalTime(*zone, t);
                const bool expected = reference::daylight(*zone, t);
                EXPECT_EQ(ours.daylight, expected) << tz << " at " << t;
                EXPECT_EQ(ours.utcOffset, expected ? *zone->daylightSeconds : zone->standardSeconds)
                    << tz << " at " << t;
            }
        }
    }
    // The moment the old reading missed: 2023-12-31 23:30 UTC is 2024-01-01 01:30 standard time,
    // but still within 2023's daylight time, which ends at 02:00 daylight time on 1 January.
    std::string why;
    const auto cet = parsePosix("CET-1CEST,0,365", why);
    ASSERT_TRUE(cet) << why;
    EXPECT_TRUE(posixLocalTime(*cet, 1'704'065'400).daylight);
    EXPECT_FALSE(posixLocalTime(*cet, 1'704'067'200).daylight);  // 00:00 UTC: the change back
    EXPECT_TRUE(posixLocalTime(*cet, 1'704'070'800).daylight);   // 01:00 UTC: 2024's begins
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
