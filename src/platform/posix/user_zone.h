// The user's tz zone, as the C library would find it.
#pragma once

#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace platform {

// Where the host names its zone when TZ does not.
struct ZoneFiles {
    std::filesystem::path localtime = "/etc/localtime";  // a link into the zoneinfo folder
    std::filesystem::path timezone = "/etc/timezone";    // Debian's one line naming the zone
};

// The user's tz zone ("Asia/Tokyo"): TZ (a leading ':' and a zoneinfo folder taken off), else
// the zone /etc/localtime links to, else the one /etc/timezone names (a copied localtime, as
// containers have it); empty when none says.
std::string userZone(const Environment& environment, const ZoneFiles& files = {});

// The tz database's folder as the C library finds it: TZDIR when set, else the system's.
std::filesystem::path zoneinfoFolder(const Environment& environment);

}  // namespace platform
