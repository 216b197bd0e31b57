// A tz zone's current rule, as the last line of its file in the tz database gives it (the
// POSIX TZ footer, "CET-1CEST,M3.5.0,M10.5.0/3"), and the city record that keeps it. One
// reading for the city-file builder and for tlv --set-rule.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "calendar/city_record.h"

namespace rules {

struct ChangeRule {
    int month = 0, week = 0, weekday = 0, hour = 0, minute = 0;  // weekday 1 Sunday ... 7 Saturday
};

struct PosixZone {
    int standardMinutes = 0;  // east of Greenwich
    std::optional<int> daylightMinutes;
    std::optional<ChangeRule> toDaylight, toStandard;
};

// The footer of a zone file: its last line; empty when it has none.
std::string readFooter(const std::filesystem::path& file);

// A footer read, or nothing and the reason (a rule by day of the year, an offset in seconds).
std::optional<PosixZone> parsePosix(const std::string& tz, std::string& why);

// Whether the zone keeps negative daylight time (its winter is "daylight" time in tz terms).
bool negativeDaylight(const PosixZone& posix);

// The city record of a zone (offset, rule, observe flag; no name), or the reason the record's
// format cannot keep it. A zone without daylight time gets the program's default rule and
// the flag "N".
std::optional<calendar::CityRecord> recordOf(const PosixZone& posix, std::string& why);

// Puts the program's default rule into a record.
void setDefaultRule(calendar::CityRecord& record);

}  // namespace rules
