// A tz zone's rule from now on, as a city record: the zone's POSIX footer (the rule the tz
// database gives for the years after its listed changes), checked against the tz database itself
// from the moment that rule governs.
#pragma once

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "calendar/day_number.h"
#include "rules/city_record.h"

namespace rules {

// The years a build checks: its tz database's year and the years after it.
struct CheckedYears {
    int first = 0;  // the year the tz database was released: "now" for the build
    // A rule may start as late as the end of the year after (a decree already announced, such as
    // a summer offset kept through the next winter); a zone whose listed changes go on longer
    // follows no one rule (a lunar calendar).
    // The checks end with the calendar's last right year (from 2100 on its days are one out),
    // but never before the first.
    int latestStart() const {
        return std::max(first, std::min(first + 1, calendar::kLastRightYear));
    }
    int last() const { return std::max(first, std::min(first + 14, calendar::kLastRightYear)); }
};

// The release of a tz database folder ("2026f"): as its +VERSION file names it, else as the
// first line of its tzdata.zi does ("# version 2026f"); nothing when neither names a year
// and a letter.
std::optional<std::string> releaseName(const std::filesystem::path& zoneinfo);

// The year of that release; fallback when the folder names none.
int releaseYear(const std::filesystem::path& zoneinfo, int fallback);

struct ZoneRule {
    rules::CityRecord record;  // offset, rule and observe flag; no name
    std::time_t since = 0;     // the moment from which the rule is the zone's (UTC)
    bool startsLater = false;  // it starts after the first checked year began
};

// A moment as "2026-11-01 09:00 UTC".
std::string utcText(std::time_t at);

// The zone's rule from now on, or nothing and the reason the city file cannot keep it. The check
// reads the zone's file in this folder, not the system's.
std::optional<ZoneRule> zoneRule(const std::filesystem::path& zoneinfo, const std::string& zone,
                                 const CheckedYears& years, std::string& why);

}  // namespace rules
