/*
 * Builds the text that lists the city file's cities, one a line, and hands it back in a TextView
 * without printing. The city table is read first; if that fails, the view carries only a status
 * and an error. Otherwise the zone lists are joined to the table by shown name, so a city's zone
 * is found only when both spell it alike. Capitals left out become warnings, kept apart from the
 * listing.
 */
#include "cli/cities_view.h"

#include <cstdio>
#include <map>

#include "cli/city_names.h"
#include "cli/exit_status.h"
#include "cli/home_cities.h"
#include "platform/posix/host_file.h"
#include "platform/posix/posix_files.h"
#include "rules/city_file.h"
#include "rules/tzdata/city_file_build.h"

namespace cli {
namespace fs = std::filesystem;
namespace {

// Pads UTF-8 text to a width in characters (a name's accented letters are two bytes).
std::string padded(const std::string& text, std::size_t width) {
    std::size_t characters = 0;
    // UTF-8 continuation bytes (10xxxxxx) are not counted: "é", two bytes, adds one.
    for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // Text as wide as the column or wider still gets one blank, so that columns never run
    // together.
    return text + std::string(characters < width ? width - characters : 1, ' ');
}

// A line for each capital that the tz database the cities came from gave no clock the file can
// keep (the folder's zone list says, else the installed one), unless the user has put it in.
std::string capitalsLeftOut(const rules::CityTable& table, const fs::path& folder,
                            const fs::path& data) {
    std::string zones = platform::readTextTable(folder / kZonesFile);
    // The installed list stands in only when the folder's comes back empty; the two are not merged
    // here.
    if (zones.empty() && !data.empty()) zones = platform::readTextTable(data / kZonesFile);
    std::string lines;
    for (const auto& out : rules::zonesFileNotes(zones).capitalsOut) {
        bool there = false;
        for (int n = 1; n <= rules::kCities && !there; ++n)
            there = shownName(table.city(n)) == out.listed.name;
        if (!there)
            lines += "tlv: --cities: the capital " + out.listed.name + " (" + out.listed.zone +
                     ") is not in the city file: " + out.why + "\n";
    }
    return lines;
}

}  // namespace

TextView citiesView(const platform::DriveMap& drives, const fs::path& folder,
                    const fs::path& data) {
    TextView view;
    platform::PosixFiles files(drives, folder);
    rules::CityTable table;
    const auto read = rules::readCityFile(files, folderFile(files, rules::kCityFile), table);
    // A short file is listed too; any other result ends here.
    if (read != rules::CityFileRead::kWhole && read != rules::CityFileRead::kShort) {
        view.status = exit_status::kNotFound;
        view.error = "tlv: --cities: the city file " + (folder / rules::kCityFile).string() +
                     " is missing or cannot be read\n";
        return view;
    }
    std::map<std::string, std::string> zones;
    readZonesByName(folder / kZonesFile, zones);
    if (!data.empty()) readZonesByName(data / kZonesFile, zones);
    view.warnings = capitalsLeftOut(table, folder, data);
    for (int n = 1; n <= rules::kCities; ++n) {
        const rules::CityRecord city = table.city(n);
        const std::string name = shownName(city);
        // A record whose name is all blanks trims to nothing and gets no line.
        if (name.empty()) continue;
        const auto zone = zones.find(name);
        char offset[48];
        // Hundredths of an hour, sign always shown: -350 gives "-3.50", 0 gives "+0.00".
        std::snprintf(offset, sizeof offset, "%+.2f%s", city.offset() / 100.0,
                      city.observes() ? " daylight time" : "");
        view.out +=
            padded(name, 22) + padded(zone == zones.end() ? "-" : zone->second, 32) + offset + "\n";
    }
    return view;
}

}  // namespace cli
