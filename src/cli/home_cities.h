// The cities of a new home folder: built from the tz database the user's machine has, with the
// city-file builder's own rules and the installed city list, so that a machine whose tzdata is
// newer than the package's gets its cities right from the first run; the shipped file when the
// machine's data fails those rules.
#pragma once

#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rules/city_file.h"

namespace cli {

// The files beside the city file that say what a home was made from (Linux only: nothing
// copies them into a DOS folder).
constexpr std::string_view kZonesFile = "cityzone.zones";  // city number, zone, name
constexpr std::string_view kMadeFile = "cityzone.made";    // the city file as it was made
constexpr std::string_view kCityListFile = "cities.txt";   // the installed city list

// A line for standard error about one city of the table: said only when the user sees that
// city, as the home city or in another slot of the world clock.
struct CityNotice {
    int city = 0;
    std::string line;
};

struct HomeCities {
    rules::CityTable table;
    std::string zones;                 // the zone list of the table (cityzone.zones)
    bool fromMachine = false;          // built from the machine's tz database
    std::vector<std::string> notices;  // lines for standard error
    std::vector<CityNotice> cityNotices;
};

// The lines of the notices whose cities the table's world clock shows.
std::vector<std::string> noticesShown(const rules::CityTable& table,
                                      const std::vector<CityNotice>& notices);

// The city table for a new home: from the machine's tz database (`zoneinfo`) and the city list
// in `data`, checked from the year of `now` on (a city whose rule governs only from a later
// moment gets a notice, with that moment); else the shipped table and zone list of `data`, with
// the reason; nothing when neither can be read.
std::optional<HomeCities> homeCities(const std::filesystem::path& data,
                                     const std::filesystem::path& zoneinfo, std::time_t now);

// Adds each city's zone by its name from a zone list ("number, zone, name" a line); a name
// the map has keeps its zone.
void readZonesByName(const std::filesystem::path& zonesFile,
                     std::map<std::string, std::string>& zones);

// The shipped table and zone list of `data`; nothing when the table cannot be read whole.
std::optional<HomeCities> shippedCities(const std::filesystem::path& data);

}  // namespace cli
