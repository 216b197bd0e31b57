// The host's tz database read through our own zone-file reader: one zone by name, and the
// user's zone found as the C library finds it (TZ, else /etc/localtime). Host-side only: it
// reads the host's files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/posix/user_zone.h"
#include "rules/tzdata/zone_clock.h"

namespace rules {

struct ZoneData {
    TzFile file;
    std::optional<PosixZone> rule;  // the footer read, when there is one that reads
    std::string ruleWhy;            // why not, when there is none

    ZoneClock clock() const { return ZoneClock(file, rule); }
};

// A zone file read in bounded time and memory; nothing and the reason (naming the file) when
// it is no zone file.
std::optional<ZoneData> readZoneFile(const std::filesystem::path& file, std::string& why);

// Whether a name can be a zone of the tz database: relative, with no part "..".
bool isZoneName(const std::string& name);

// The zone of that name in the tz database folder.
std::optional<ZoneData> readZone(const std::filesystem::path& zoneinfo, const std::string& name,
                                 std::string& why);

// The changes of a TZ string with daylight time but no rule ("EST5EDT4"), as the C library
// takes them: the rule of this tz database's posixrules file, else the United States'.
DefaultChanges defaultChanges(const std::filesystem::path& zoneinfo);

struct UserZone {
    std::string name;                // its name in the tz database, when it has one
    std::optional<ZoneClock> clock;  // always set: UTC where nothing else holds
    std::string shown;               // what to call it in a message
    std::string notice;              // a fall-back the user should hear of, or empty
};

// The user's zone from a TZ value (none when TZ is unset) as the C library reads it: unset,
// the host's localtime file (its name from the link, else /etc/timezone); empty, UTC; else,
// with a leading ':' taken off, the zone file of that name (in the folder unless the name is
// absolute), else the value as a POSIX TZ string, else UTC.
UserZone userZoneOf(const std::optional<std::string>& tz, const std::filesystem::path& zoneinfo,
                    const platform::ZoneFiles& files = {});

}  // namespace rules
