// A zone's rule held up against the zone's own tz data before --set-rule writes it: written
// where it keeps the zone's clock for the coming 12 months, written with a line where it holds
// only from a date or misses some dates, refused where it misses more than half the year.
#include "cli/rule_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "calendar/day_number.h"
#include "calendar/unix_time.h"
#include "cli/set_rule.h"
#include "rules/posix_tz.h"
#include "support/temp_home.h"

namespace cli {
namespace {

std::time_t utcAt(int year, int month, int day, int hour = 0) {
    return calendar::unixOfDayNumber(calendar::dayNumberOf(year, month, day, hour, 0));
}

rules::ZoneClock clockOf(const char* tz) {
    std::string why;
    const auto posix = rules::parsePosix(tz, why);
    EXPECT_TRUE(posix) << tz << ": " << why;
    return rules::ZoneClock(posix.value_or(rules::PosixZone{}));
}

TEST(RuleCheck, TheMomentsARuleMissesOfAZonesClock) {
    const std::time_t from = utcAt(2027, 1, 15, 12);
    struct Case {
        calendar::DaylightRule rule;
        int standardMinutes;
        const char* zone;
        std::vector<std::pair<std::time_t, std::time_t>> misses;
    };
    const calendar::DaylightRule us = {{3, 2, 1, 2, 0, 11, 1, 1, 2, 0}};
    const Case cases[] = {
        {us, -300, "EST5EDT,M3.2.0,M11.1.0", {}},
        {calendar::kNoDaylightRule, 540, "<+09>-9", {}},
        // The old rule of the United States: three weeks late in spring, a week early in autumn.
        {calendar::kDefaultRule,
         -300,
         "EST5EDT,M3.2.0,M11.1.0",
         {{utcAt(2027, 3, 14, 7), utcAt(2027, 4, 4, 7)},
          {utcAt(2027, 10, 31, 6), utcAt(2027, 11, 7, 6)}}},
        // No daylight time where the zone keeps it from March to November.
        {calendar::kNoDaylightRule,
         -300,
         "EST5EDT,M3.2.0,M11.1.0",
         {{utcAt(2027, 3, 14, 7), utcAt(2027, 11, 7, 6)}}},
    };
    for (const Case& c : cases) {
        const RuleFit fit =
            fitOf(c.rule, c.standardMinutes, clockOf(c.zone), from, from + kComingYear);
        EXPECT_EQ(fit.misses, c.misses) << c.zone;
        std::time_t missed = 0;
        for (const auto& [start, end] : c.misses) missed += end - start;
        EXPECT_EQ(fit.missed, missed) << c.zone;
    }
}

TEST(RuleCheck, SetRuleWritesWhatHoldsForMostOfTheYearAndSaysWhatItMisses) {
    struct Case {
        const char* zone;
        const char* zoneinfo;
        int status;
        const char* said;  // standard error, a line; empty for none
    };
    const Case cases[] = {
        {"Europe/Warsaw", TLV_TZ_2025B, 0, ""},
        {"Asia/Gaza", TLV_TZ_2025B, 0, ""},  // its footer differs only from 2036 on
        // Morocco's Ramadan weeks at +00, which no rule of the file says.
        {"Africa/Casablanca", TLV_TZ_2025B, 0,
         "tlv: --set-rule: the rule written misses Africa/Casablanca's clock from 2027-02-07 "
         "02:00 UTC to 2027-03-14 02:00 UTC\n"},
        {"Africa/El_Aaiun", TLV_TZ_2025B, 0,
         "tlv: --set-rule: the rule written misses Africa/El_Aaiun's clock from 2027-02-07 "
         "02:00 UTC to 2027-03-14 02:00 UTC\n"},
        {"Africa/Casablanca", TLV_TZ_2026F, 0, ""},  // +00 for good from February 2026
        // Cuba keeps its summer offset through the winter: its rule holds from March.
        {"America/Havana", TLV_TZ_2026F, 0,
         "tlv: --set-rule: America/Havana keeps the rule written only from 2027-03-14 05:00 "
         "UTC\n"},
        {"America/Havana", TLV_TZ_2025B, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " in " + c.zoneinfo);
        testing_support::TempDrive folder;
        const RuleSet set = setLocalRule(folder.drives(), folder.root(), c.zone, c.zoneinfo, 2027,
                                         utcAt(2027, 1, 15, 12));
        EXPECT_EQ(set.status, c.status);
        EXPECT_EQ(set.error, c.said);
        EXPECT_TRUE(set.out.starts_with("LOCAL ")) << set.out;
        EXPECT_EQ(folder.read("localdst.db").size(), 536u);
    }
}

// A rule wrong for more than half the coming year is refused, and nothing is written.
TEST(RuleCheck, ARuleWrongForMostOfTheYearIsRefused) {
    const std::time_t from = utcAt(2027, 1, 15, 12);
    const RuleVerdict verdict =
        verdictOf(fitOf(calendar::kNoDaylightRule, -300, clockOf("EST5EDT,M3.2.0,M11.1.0"), from,
                        from + kComingYear),
                  "America/New_York", from);
    EXPECT_TRUE(verdict.refused);
    EXPECT_EQ(verdict.note.value_or(""),
              "its rule keeps America/New_York's clock for less than half the coming year (from "
              "2027-03-14 07:00 UTC to 2027-11-07 06:00 UTC)");
    // Through --set-rule: London's file with the footer of a zone without daylight time,
    // which its own transitions (to 2037) contradict from March to October.
    std::ifstream in(std::filesystem::path(TLV_TEST_TZ) / "Europe/London", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto footer = bytes.rfind("\nGMT0BST");
    ASSERT_NE(footer, std::string::npos);
    bytes = bytes.substr(0, footer) + "\nGMT0\n";
    testing_support::TempDrive zoneinfo, folder;
    zoneinfo.write("Europe/Contradicted", bytes);
    const RuleSet set = setLocalRule(folder.drives(), folder.root(), "Europe/Contradicted",
                                     zoneinfo.root(), 2027, from);
    EXPECT_EQ(set.status, 65);
    EXPECT_TRUE(set.error.starts_with(
        "tlv: --set-rule: the rule of Europe/Contradicted cannot be kept in localdst.db: its "
        "rule keeps Europe/Contradicted's clock for less than half the coming year (from "
        "2027-03-28 01:00 UTC to 2027-10-31 01:00 UTC); nothing written: the default rule"))
        << set.error;
    EXPECT_TRUE(set.out.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path("localdst.db")));
    const RuleVerdict fine = verdictOf(RuleFit{}, "Europe/Warsaw", from);
    EXPECT_FALSE(fine.refused);
    EXPECT_FALSE(fine.note);
}

}  // namespace
}  // namespace cli
