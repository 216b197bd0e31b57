// tlv --cities: the cities of the city file, each with its zone and offset, one a line, for
// scripts and for finding the name a city goes by here.
#pragma once

#include <filesystem>

#include "cli/text_views.h"
#include "platform/drive_map.h"

namespace cli {

// The folder's cities in the file's order: name, zone (from the folder's zone list, else the
// installed one in `data`; "-" where neither names it) and offset with "daylight time" or not.
TextView citiesView(const platform::DriveMap& drives, const std::filesystem::path& folder,
                    const std::filesystem::path& data);

}  // namespace cli
