// The line --world says when the home city's record is at another offset now than the
// machine's zone: which of the two differs, and only steps that put it right (the tests' tz
// database newer than 2025b, at a set moment).
#include "cli/home_zone_check.h"

#include <gtest/gtest.h>

#include "calendar/day_number.h"
#include "calendar/unix_time.h"
#include "rules/city_file.h"
#include "support/temp_home.h"

namespace cli {
namespace {

struct HomeCity {
    const char* name;
    const char* zone;  // the home's zone list, empty for a city of the user's own
    std::int16_t offset;
    char observe;
    std::array<std::int16_t, 10> rule;
};

constexpr std::array<std::int16_t, 10> kDefault = {4, 1, 1, 2, 0, 10, 5, 1, 2, 0};
const HomeCity kCities[] = {
    {"LONDON", "Europe/London", 0, 'Y', {3, 5, 1, 1, 0, 10, 5, 1, 2, 0}},
    {"TOKYO", "Asia/Tokyo", 900, 'N', kDefault},
    // As tz 2025b gave them: Vancouver on Pacific time, Havana changing in November.
    {"VANCOUVER", "America/Vancouver", -800, 'Y', {3, 2, 1, 2, 0, 11, 1, 1, 2, 0}},
    {"HAVANA", "America/Havana", -500, 'Y', {3, 2, 1, 0, 0, 11, 1, 1, 1, 0}},
    // A record no city file made: +14 is beyond the city screen.
    {"KIRITIMATI", "Pacific/Kiritimati", 1200, 'N', kDefault},
    {"MY TOWN", "", 100, 'N', kDefault},
};

// A home folder with these cities, the one named in the home slot; `changed` made different
// from the file as made (on the city screen).
void makeHome(const testing_support::TempDrive& folder, const std::string& home, bool changed) {
    rules::CityTable table, made;
    std::string zones;
    int n = 0;
    for (const HomeCity& c : kCities) {
        ++n;
        rules::CityRecord record;
        for (int w = 0; w < 10; ++w) record.setRule(w, c.rule[static_cast<std::size_t>(w)]);
        record.setOffset(c.offset);
        record.setObserve(static_cast<std::uint8_t>(c.observe));
        record.setName(c.name);
        made.setCity(n, record);
        if (changed && c.name == home) record.setRule(calendar::kEndMinute, 1);
        table.setCity(n, record);
        if (c.name == home) table.setSlot(1, static_cast<std::int16_t>(n));
        if (*c.zone) zones += std::to_string(n) + "\t" + c.zone + "\t" + c.name + "\n";
    }
    folder.write(
        "cityzone.db",
        std::vector<std::uint8_t>(table.bytes.begin(), table.bytes.begin() + rules::kCityFileSize));
    folder.write(
        "cityzone.made",
        std::vector<std::uint8_t>(made.bytes.begin(), made.bytes.begin() + rules::kCityFileSize));
    folder.write("cityzone.zones", zones);
}

TEST(HomeZoneCheck, EveryHintNamesAStepThatPutsItRight) {
    const std::time_t now = calendar::unixOfDayNumber(calendar::dayNumberOf(2027, 1, 15, 12, 0));
    struct Case {
        const char* home;
        bool changed;
        const char* machineZone;
        const char* says;   // the end of the line
        const char* never;  // advice that would do nothing here
    };
    const Case cases[] = {
        // The record keeps its zone: the machine's zone is what differs.
        {"LONDON", false, "Asia/Tokyo",
         "the record keeps Europe/London's clock, this machine another: TZ=Europe/London, or a "
         "home city at this machine's clock, picked in the world clock's first slot (6 in the "
         "menu, then F7), puts them right",
         "--update-cities"},
        {"LONDON", false, "America/Havana",
         "the record keeps Europe/London's clock, this machine another: TZ=Europe/London puts "
         "them right",
         "first slot"},
        // The record is older than the tz data: --update-cities mends it, or the city screen
        // where the user changed it there.
        {"VANCOUVER", false, "America/Vancouver", " (tlv --update-cities mends the record)", "TZ="},
        {"VANCOUVER", true, "America/Vancouver",
         " (the city screen, 7 in the menu, mends the record: tlv --update-cities leaves a city "
         "changed there alone)",
         "TZ="},
        {"VANCOUVER", false, "Asia/Tokyo",
         " (tlv --update-cities mends the record); nor does this machine keep "
         "America/Vancouver's clock: TZ=America/Vancouver does",
         "first slot"},
        // No record keeps the zone's clock now: the fact only.
        {"HAVANA", false, "America/Havana",
         "; America/Havana keeps a rule a record can hold only from 2027-03-14 05:00 UTC", "mends"},
        {"KIRITIMATI", false, "Pacific/Kiritimati",
         "; the record cannot keep Pacific/Kiritimati's clock: an offset above +13.00, which "
         "the city screen cannot keep",
         "mends"},
        // A city of the user's own: no zone to speak of; another home city is a step.
        {"MY TOWN", false, "Asia/Tokyo",
         "out by the difference; a home city at this machine's clock, picked in the world "
         "clock's first slot (6 in the menu, then F7), puts them right",
         "mends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.home) + " on " + c.machineZone);
        testing_support::TempDrive folder;
        makeHome(folder, c.home, c.changed);
        const rules::UserZone zone = rules::userZoneOf(std::string(c.machineZone), TLV_TZ_2026F);
        const auto line =
            homeCityDisagreement(folder.drives(), folder.root(), zone, TLV_TZ_2026F, now);
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->ends_with(c.says)) << *line;
        EXPECT_EQ(line->find(c.never), std::string::npos) << *line;
        EXPECT_TRUE(
            line->starts_with("tlv: --world: the home city " + std::string(c.home) + " is at "))
            << *line;
    }
    // A record that keeps the machine's zone now: nothing to say.
    testing_support::TempDrive folder;
    makeHome(folder, "LONDON", false);
    EXPECT_FALSE(homeCityDisagreement(folder.drives(), folder.root(),
                                      rules::userZoneOf(std::string("Europe/London"), TLV_TZ_2026F),
                                      TLV_TZ_2026F, now));
}

}  // namespace
}  // namespace cli
