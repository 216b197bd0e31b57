// The home city of a new home, as a table over the tests' own tz database (2025b and this
// year's changes, tests/rules/tz-2026f) at fixed moments: the zone's own city; else a city
// whose clock keeps the zone's from now to the end of next year, one of the zone's own country
// before any other (Detroit gets WASHINGTON, though NASSAU comes first in the list); else one
// that keeps its time this month, with a notice; else UTC, with a notice.
#include "cli/home_city.h"

#include <gtest/gtest.h>

#include <fstream>

#include "cli/city_names.h"
#include "cli/home_cities.h"
#include "support/installed_data.h"
#include "support/temp_home.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

using testing_support::kInstalledData;
using testing_support::utcOf;

// The cities a new home gets from the tests' tz database, and their zone list in a file.
class HomeCityTable : public ::testing::Test {
  protected:
    void SetUp() override {
        auto made = homeCities(kInstalledData, TLV_TZ_2026F, utcOf(2026, 7, 1));
        ASSERT_TRUE(made);
        ASSERT_TRUE(made->fromMachine);
        cities_ = std::move(*made);
        std::ofstream(drive_.path(std::string(kZonesFile))) << cities_.zones;
        // A copy of Havana's zone file, outside the tz database: a zone without a name, so
        // neither its own city nor its country can be looked up.
        fs::copy_file(fs::path(TLV_TZ_2026F) / "America/Havana", drive_.path("havana-copy"));
    }

    HomeCityChoice choose(const std::string& tz, std::time_t now) const {
        const std::string value =
            tz.rfind("copy:", 0) == 0 ? drive_.path(tz.substr(5)).string() : tz;
        const rules::UserZone zone = rules::userZoneOf(value, TLV_TZ_2026F);
        return homeCityFor(cities_.table, drive_.path(std::string(kZonesFile)), zone, TLV_TZ_2026F,
                           now);
    }

    std::string nameOf(int city) const {
        return city == 0 ? "UTC (none)" : shownName(cities_.table.city(city));
    }

    // The first city of the zone list whose zone is `zone`.
    int listedCityOf(const std::string& zone) const {
        std::istringstream lines(cities_.zones);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            int number = 0;
            std::string listed;
            if (fields >> number >> listed && listed == zone) return number;
        }
        return 0;
    }

    testing_support::TempDrive drive_;
    HomeCities cities_;
};

TEST_F(HomeCityTable, TheCityOfTheUsersZone) {
    struct Case {
        const char* tz;  // "copy:<file>" for a zone file copied out of the tz database
        std::time_t now;
        const char* city;
        const char* notice;  // a part of the notice, or "" for none
    };
    const Case cases[] = {
        // The zone's own city, by its namesake; a link of the tz database as its target.
        {"Asia/Tokyo", utcOf(2026, 7, 1), "TOKYO", ""},
        {"Asia/Calcutta", utcOf(2026, 7, 1), "KOLKATA", ""},  // its namesake, not NEW DELHI
        // No city of its own: one of its country that keeps its clock, before the others
        // that keep it too and come earlier in the list.
        {"America/Detroit", utcOf(2026, 7, 1), "WASHINGTON", ""},
        {"America/Detroit", utcOf(2026, 12, 1), "WASHINGTON", ""},
        {"America/Indiana/Indianapolis", utcOf(2026, 7, 1), "WASHINGTON", ""},
        {"Australia/Hobart", utcOf(2026, 7, 1), "CANBERRA", ""},
        {"America/Boise", utcOf(2026, 7, 1), "DENVER", ""},
        // A zone without a name: the first city that keeps its clock. Havana's kept -04 runs
        // to 2027-11-07: a -04 city keeps it to the end of this year, none through the next
        // (HAVANA's own record goes back to -05 in November), so in 2026 only a city that
        // keeps it this month is found; from December 2027 HAVANA keeps it for two years.
        {"copy:havana-copy", utcOf(2026, 7, 1), "", "which keeps its time this month"},
        {"copy:havana-copy", utcOf(2027, 12, 1), "HAVANA", ""},
        // Nothing keeps a quarter-hour offset of 13:45 east: UTC stays.
        {"<+1345>-13:45", utcOf(2026, 7, 1), "UTC (none)", "the home city is UTC"},
    };
    for (const Case& c : cases) {
        const HomeCityChoice choice = choose(c.tz, c.now);
        const std::string what = std::string(c.tz) + " at " + std::to_string(c.now);
        if (*c.city) {
            EXPECT_EQ(nameOf(choice.city), c.city) << what;
        }
        if (*c.notice) {
            EXPECT_NE(choice.notice.find(c.notice), std::string::npos)
                << what << ": " << choice.notice;
        } else {
            EXPECT_EQ(choice.notice, "") << what;
        }
    }
}

// What the choice above rests on: NASSAU keeps Detroit's clock too and comes before WASHINGTON
// in the list, so only the country makes the difference.
TEST_F(HomeCityTable, ACityOfAnotherCountryThatKeepsDetroitsClockComesFirstInTheList) {
    const int nassau = listedCityOf("America/Nassau"),
              washington = listedCityOf("America/New_York");
    ASSERT_NE(nassau, 0);
    ASSERT_EQ(nameOf(washington), "WASHINGTON");
    EXPECT_LT(cities_.zones.find("\tNASSAU\n"), cities_.zones.find("\tWASHINGTON\n"));
    EXPECT_EQ(cities_.table.city(nassau).offset(), cities_.table.city(washington).offset());
    EXPECT_TRUE(cities_.table.city(nassau).observes());
}

}  // namespace
}  // namespace cli
