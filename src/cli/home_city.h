// The home city of a new home folder: the world clock's first slot, whose local time is the
// computer's, so it must keep the user's time or every other city is wrong by the difference.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "rules/city_file.h"
#include "rules/tzdata/tz_database.h"

namespace cli {

struct HomeCityChoice {
    int city = 0;        // 0: none agrees, the shipped home city (UTC) stays
    std::string notice;  // a line for standard error when the choice is not the zone's own
};

// The city for a user in `zone` (a zone of the tz database such as America/Detroit, a copy of
// one, or a POSIX TZ string): the city of that zone in the zone list (its namesake first);
// else a city whose clock agrees with the zone's from now to the end of next year (the same
// offsets, the same changes to the minute), one of the zone's own country first (zone1970.tab);
// else one with the zone's offset all through this month; else none.
HomeCityChoice homeCityFor(const rules::CityTable& cities, const std::filesystem::path& zonesFile,
                           const rules::UserZone& zone, const std::filesystem::path& zoneinfo,
                           std::time_t now);

// The city of the zone in the zone list (number, zone, name in the order of priority), or 0:
// the one the zone is named after (TOKYO for Asia/Tokyo), else the first of that zone. A zone
// the tz database links to another (Asia/Calcutta) counts as that one.
int cityOfZone(const std::filesystem::path& zonesFile, const std::string& zone,
               const std::filesystem::path& zoneinfo);

}  // namespace cli
