// The tz database's POSIX rules (a zone file's footer) read into city records, and the footers
// the record cannot keep refused with the reason.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "rules/posix_tz.h"

namespace rules {
namespace {

using Words = std::array<int, 10>;  // month, ordinal, weekday (1 Sunday), hour, minute; twice

TEST(PosixTz, FootersBecomeRecords) {
    struct Case {
        const char* footer;
        int offset;  // hundredths of an hour
        bool observes;
        Words rule;  // for a zone without daylight time: the program's default rule
    };
    const Case cases[] = {
        {"EST5EDT,M3.2.0,M11.1.0", -500, true, {3, 2, 1, 2, 0, 11, 1, 1, 2, 0}},
        {"<+0545>-5:45", 575, false, {4, 1, 1, 2, 0, 10, 5, 1, 2, 0}},
        {"<-0330>3:30", -350, false, {4, 1, 1, 2, 0, 10, 5, 1, 2, 0}},
        // Europe/Dublin: negative daylight time in winter, written as summer time.
        {"IST-1GMT0,M10.5.0,M3.5.0/1", 0, true, {3, 5, 1, 1, 0, 10, 5, 1, 2, 0}},
        {"<-01>1<+00>,M3.5.0/0,M10.5.0/1", -100, true, {3, 5, 1, 0, 0, 10, 5, 1, 1, 0}},
        // America/Nuuk: -1:00 on the last Sunday, which the screens cannot show, as the same
        // moment every year written as 71:00 on the fourth Thursday.
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", -200, true, {3, 4, 5, 71, 0, 10, 5, 1, 0, 0}},
        // Pacific/Chatham: a quarter-hour offset, changes at 2:45 and 3:45.
        {"<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45",
         1275,
         true,
         {9, 5, 1, 2, 45, 4, 1, 1, 3, 45}},
        // America/Havana: changes at midnight and 1:00, as the footer gives them.
        {"CST5CDT,M3.2.0/0,M11.1.0/1", -500, true, {3, 2, 1, 0, 0, 11, 1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto posix = parsePosix(c.footer, why);
        ASSERT_TRUE(posix) << c.footer << ": " << why;
        const auto record = recordOf(*posix, why);
        ASSERT_TRUE(record) << c.footer << ": " << why;
        EXPECT_EQ(record->offset(), c.offset) << c.footer;
        EXPECT_EQ(record->observes(), c.observes) << c.footer;
        for (int w = 0; w < 10; ++w)
            EXPECT_EQ(record->rule(w), c.rule[static_cast<std::size_t>(w)])
                << c.footer << " word " << w;
    }
}

TEST(PosixTz, FootersTheRecordCannotKeepAreRefusedWithTheReason) {
    struct Case {
        const char* footer;
        const char* why;
    };
    const Case cases[] = {
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", "daylight time of 30 minutes"},
        {"<+00>0<+02>-2,M3.5.0/1,M10.5.0/3", "daylight time of 120 minutes"},
        {"<+14>-14", "an offset above +13.00"},
        {"XST3XDT,J60,J300", "a change rule by day of the year"},
        {"XST3XDT,M3.2.0/2:00:30,M11.1.0", "a change time in seconds"},
        {"LMT-0:01:15", "an offset in seconds"},
        {"XST3XDT", "daylight time without a rule"},
        {"", "no name of standard time"},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto posix = parsePosix(c.footer, why);
        if (posix) {
            EXPECT_FALSE(recordOf(*posix, why)) << c.footer;
        }
        EXPECT_NE(why.find(c.why), std::string::npos) << c.footer << ": " << why;
    }
}

// The rules file keeps a rule and no offset: a zone is kept at any offset (Kiritimati's +14, and
// beyond where the city screen stops), with the rule of two equal moments where it has no
// daylight time. What the rule words cannot say is refused as for a city.
TEST(PosixTz, TheLocalRuleKeepsAZoneAtAnyOffset) {
    struct Case {
        const char* tz;
        std::optional<Words> rule;  // none: refused
        const char* why;
    };
    const Words never = {1, 1, 1, 0, 0, 1, 1, 1, 0, 0};
    const Case cases[] = {
        {"<+14>-14", never, ""},
        {"<-12>12", never, ""},
        {"LMT-0:01:15", never, ""},
        {"<+1345>-13:45<+1445>,M9.5.0/2:45,M4.1.0/3:45", Words{9, 5, 1, 2, 45, 4, 1, 1, 3, 45}, ""},
        {"<+13>-13<+14>,M11.1.0,M1.3.0/3", Words{11, 1, 1, 2, 0, 1, 3, 1, 3, 0}, ""},
        {"EST5EDT,M3.2.0,M11.1.0", Words{3, 2, 1, 2, 0, 11, 1, 1, 2, 0}, ""},
        {"IST-1GMT0,M10.5.0,M3.5.0/1", Words{3, 5, 1, 1, 0, 10, 5, 1, 2, 0}, ""},
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", std::nullopt, "daylight time of 30 minutes"},
        {"<+15>-15<+16>,J60,J300", std::nullopt, "a change rule by day of the year"},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto posix = parsePosix(c.tz, why);
        ASSERT_TRUE(posix) << c.tz << ": " << why;
        const auto rule = localRuleOf(*posix, why);
        ASSERT_EQ(rule.has_value(), c.rule.has_value()) << c.tz << ": " << why;
        if (!rule) {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.tz << ": " << why;
            continue;
        }
        for (int w = 0; w < 10; ++w)
            EXPECT_EQ(rule->words[w], (*c.rule)[static_cast<std::size_t>(w)])
                << c.tz << " word " << w;
    }
}

}  // namespace
}  // namespace rules
