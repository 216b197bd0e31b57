// tlv --update-cities: the cities of a city file brought up to the tz database of today, for
// the records the user has not changed since the package shipped them.
#pragma once

#include <filesystem>
#include <string>

#include "platform/drive_map.h"

namespace shell {

struct CitiesUpdated {
    int status = 0;     // 0, 66 (a city file that cannot be read) or a DOS error of the save
    std::string out;    // one line a city whose offset or rule changed
    std::string notes;  // standard error: the cities the user changed, left as they are
};

// For each city of the shipped file's zone list (cityzone.zones in `data`) whose record in
// the folder's city file is still byte for byte the shipped one (rule, offset, observe flag,
// name), the offset and rule its zone has in `zoneinfo` now; saved through the same save as
// the city screen's F7, only when something changed.
CitiesUpdated updateCities(const platform::DriveMap& drives, const std::filesystem::path& folder,
                           const std::filesystem::path& data, const std::filesystem::path& zoneinfo);

}  // namespace shell
