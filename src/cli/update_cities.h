// tlv --update-cities: the cities of a city file brought up to the tz database of today, for
// the records the user has not changed since the package shipped them.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "platform/drive_map.h"

namespace cli {

struct CitiesUpdated {
    int status = 0;     // 0, 66 (a city file that cannot be read) or a DOS error of the save
    std::string out;    // one line a city whose offset or rule changed, or that could be added
    std::string notes;  // standard error: the cities the user changed, left as they are
};

// For each city of the folder's city file whose record is still byte for byte as the home was
// made (cityzone.made beside it; for a home made before it kept one, the installed file's city
// of that name), the offset and rule its zone (found by the city's name in the zone lists)
// has in `zoneinfo` from `now` on, with the city-file builder's own checks; saved through the
// same save as the city screen's F7, only when something changed. Cities are matched by name,
// never by number: a city list renumbered by a newer tz database changes no city and no slot.
// Each line says what changed; a city of the installed list that the file lacks and could now
// keep is named with how to add it.
CitiesUpdated updateCities(const platform::DriveMap& drives, const std::filesystem::path& folder,
                           const std::filesystem::path& data, const std::filesystem::path& zoneinfo,
                           std::time_t now);

}  // namespace cli
