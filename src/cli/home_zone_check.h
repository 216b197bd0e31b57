// Whether the home city's record keeps the machine's zone now: when it does not, the world
// clock takes the computer's clock for the wrong local time and every other city is out by
// the difference.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/drive_map.h"
#include "rules/tzdata/tz_database.h"

namespace cli {

// A line for standard error when the folder's home city (slot 1) is at another offset now than
// the user's zone; nothing when they agree or there is no home city to look at. The line says
// which of the two differs from the tz data of `zoneinfo` and names only steps that put it
// right (TZ, another home city, --update-cities, the city screen); where none can, only the
// fact.
std::optional<std::string> homeCityDisagreement(const platform::DriveMap& drives,
                                                const std::filesystem::path& folder,
                                                const rules::UserZone& zone,
                                                const std::filesystem::path& zoneinfo,
                                                std::time_t now);

}  // namespace cli
