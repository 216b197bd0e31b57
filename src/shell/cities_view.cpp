/*
 * Builds the city listing as text: it reads the folder's city file, gathers zones by city name,
 * then adds one line per named city. A city file that cannot be used ends the work early with a
 * status and message and no listing. Zones are looked up by the shown name, so both sides must
 * spell it alike.
 */
#include "shell/cities_view.h"

#include <cstdio>
#include <map>

#include "platform/posix_files.h"
#include "rules/city_file.h"
#include "shell/city_names.h"
#include "shell/exit_status.h"
#include "shell/home_cities.h"

namespace shell {
namespace fs = std::filesystem;
namespace {

// Pads UTF-8 text to a width in characters (a name's accented letters are two bytes).
std::string padded(const std::string& text, std::size_t width) {
    // Bytes of the form 10xxxxxx continue a character and are not counted. Text as wide as the
    // column or wider still gets one blank, so columns never run together.
    std::size_t characters = 0;
    for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return text + std::string(characters < width ? width - characters : 1, ' ');
}

}  // namespace

TextView citiesView(const platform::DriveMap& drives, const fs::path& folder,
                    const fs::path& data) {
    TextView view;
    platform::PosixFiles files(drives, folder);
    rules::CityTable table;
    const auto read = rules::readCityFile(files, folderFile(files, rules::kCityFile), table);
    if (read != rules::CityFileRead::kWhole && read != rules::CityFileRead::kShort) {
        view.status = exit_status::kNotFound;
        view.error = "tlv: --cities: the city file " + (folder / rules::kCityFile).string() +
                     " is missing or cannot be read\n";
        return view;
    }
    std::map<std::string, std::string> zones;
    readZonesByName(folder / kZonesFile, zones);
    // Read second because the folder's own list takes precedence.
    if (!data.empty()) readZonesByName(data / kZonesFile, zones);
    for (int n = 1; n <= rules::kCities; ++n) {
        const rules::CityRecord city = table.city(n);
        const std::string name = shownName(city);
        if (name.empty()) continue;
        const auto zone = zones.find(name);
        char offset[48];
        // Offsets are in hundredths and always signed: 550 prints as "+5.50".
        std::snprintf(offset, sizeof offset, "%+.2f%s", city.offset() / 100.0,
                      city.observes() ? " daylight time" : "");
        view.out +=
            padded(name, 22) + padded(zone == zones.end() ? "-" : zone->second, 32) + offset + "\n";
    }
    return view;
}

}  // namespace shell
