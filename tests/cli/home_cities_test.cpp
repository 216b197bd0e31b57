// The cities of a new home: built from the machine's tz database when it gives the city list's
// cities (a tz database newer than the package's: VANCOUVER -7 for good, RABAT taken, MILAN
// giving way), else the shipped file with the reason; a city's notice is for a user who sees it.
#include "cli/home_cities.h"

#include <gtest/gtest.h>

#include <fstream>

#include "cli/city_names.h"
#include "support/installed_data.h"
#include "support/temp_home.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

using testing_support::kInstalledData;
using testing_support::utcOf;

int numberOf(const rules::CityTable& table, const std::string& name) {
    for (int n = 1; n <= rules::kCities; ++n)
        if (shownName(table.city(n)) == name) return n;
    return 0;
}

TEST(HomeCities, ANewerTzDatabaseGivesTheCitiesItsClocksNeed) {
    const auto cities = homeCities(kInstalledData, TLV_TZ_2026F, utcOf(2026, 12, 1));
    ASSERT_TRUE(cities);
    EXPECT_TRUE(cities->fromMachine);
    const int vancouver = numberOf(cities->table, "VANCOUVER");
    ASSERT_NE(vancouver, 0);
    EXPECT_EQ(cities->table.city(vancouver).offset(), -700);
    EXPECT_FALSE(cities->table.city(vancouver).observes());
    EXPECT_NE(numberOf(cities->table, "RABAT"), 0);
    EXPECT_EQ(numberOf(cities->table, "MILAN"), 0);
    // Its zone list names the zones of this table's numbers.
    EXPECT_NE(cities->zones.find(std::to_string(vancouver) + "\tAmerica/Vancouver\tVANCOUVER"),
              std::string::npos);
    // HAVANA's record is its zone's clock only from 2027-03-14 (the fixture's Cuba keeps -04
    // through the winter, the summer of its rule from then on); VANCOUVER's rule began before
    // now. The line is for a user who sees HAVANA: as the home city or in a world-clock slot.
    EXPECT_TRUE(cities->notices.empty());
    ASSERT_EQ(cities->cityNotices.size(), 1u);
    const CityNotice& havana = cities->cityNotices[0];
    EXPECT_EQ(havana.city, numberOf(cities->table, "HAVANA"));
    EXPECT_NE(havana.line.find("HAVANA (America/Havana)"), std::string::npos);
    EXPECT_NE(havana.line.find("2027-03-14"), std::string::npos) << havana.line;
    rules::CityTable table = cities->table;
    EXPECT_TRUE(noticesShown(table, cities->cityNotices).empty());
    for (const int slot : {1, rules::kSlots}) {
        table = cities->table;
        table.setSlot(slot, static_cast<std::int16_t>(havana.city));
        EXPECT_EQ(noticesShown(table, cities->cityNotices), std::vector<std::string>{havana.line})
            << "slot " << slot;
    }
}

TEST(HomeCities, TzDataThatFailsTheBuildersRulesGivesTheShippedFileAndSaysWhy) {
    testing_support::TempDrive drive;
    for (const char* name : {"cityzone.db", "cityzone.zones", "cities.txt"})
        fs::copy_file(kInstalledData / name, drive.path(name));
    struct Case {
        fs::path zoneinfo;
        const char* why;
    };
    // The tests' small tz database lacks the capitals; an empty folder has no zones at all.
    fs::create_directories(drive.path("empty"));
    const Case cases[] = {
        {TLV_TEST_TZ, "the capital"},
        {drive.path("empty"), "does not give the city list's cities"},
    };
    std::ifstream in(kInstalledData / "cityzone.db", std::ios::binary);
    const std::vector<std::uint8_t> shipped((std::istreambuf_iterator<char>(in)), {});
    for (const Case& c : cases) {
        const auto cities = homeCities(drive.root(), c.zoneinfo, utcOf(2026, 12, 1));
        ASSERT_TRUE(cities);
        EXPECT_FALSE(cities->fromMachine);
        ASSERT_EQ(shipped.size(), rules::kCityFileSize);
        EXPECT_TRUE(std::equal(shipped.begin(), shipped.end(), cities->table.bytes.begin()));
        ASSERT_EQ(cities->notices.size(), 1u);
        EXPECT_NE(cities->notices[0].find(c.why), std::string::npos) << cities->notices[0];
        EXPECT_NE(cities->notices[0].find("as shipped"), std::string::npos) << cities->notices[0];
    }
    // Without the city list too.
    fs::remove(drive.path("cities.txt"));
    const auto cities = homeCities(drive.root(), TLV_TZ_2026F, utcOf(2026, 12, 1));
    ASSERT_TRUE(cities);
    EXPECT_FALSE(cities->fromMachine);
    EXPECT_NE(cities->notices.at(0).find("is missing"), std::string::npos);
}

}  // namespace
}  // namespace cli
