// tlv --set-rule ZONE|CITY: the local rule (localdst.db) from a tz zone's current rule or from a
// city of the city file, so that nobody has to know their zone's rule by heart.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "calendar/rule_moments.h"
#include "platform/drive_map.h"
#include "rules/tzdata/tz_database.h"

namespace cli {

struct RuleFound {
    int status = 0;  // 0, exit_status::kBadValue or kNotFound
    calendar::DaylightRule rule;
    std::string error;  // why, when status is not 0
    // A rule from a tz zone: the zone, its clock and its standard offset (minutes east), which
    // the rule is held up against before it is written.
    std::string zone;
    std::optional<rules::ZoneClock> clock;
    int standardMinutes = 0;
};

// The current daylight-saving rule of a tz zone (the footer of its file in zoneinfo), read as
// the city-file builder reads it, or of a POSIX TZ string; a zone without daylight time gets
// the rule that says so. Only names inside the tz database are looked at.
RuleFound ruleOfZone(const std::string& zone, const std::filesystem::path& zoneinfo);

// The rule of the user's zone from the zone's own data (a copied /etc/localtime too).
RuleFound ruleOfUserZone(const rules::UserZone& zone);

struct RuleSet {
    int status = 0;
    std::string out;       // the LOCAL line of --changes for this year
    std::string error;     // one line, when status is not 0
    std::string warnings;  // whole lines for standard error, whatever the status
};

// Writes the rule of the zone or city into the folder's localdst.db (through the same save as
// the rules screen's F7, the record's other bytes kept). A zone is tried first, then a city of
// the folder's city file, its name matched as --changes matches names. A zone's rule is held up
// against the zone's tz data over the 12 months from `now`: written with a line on standard
// error (the error, status 0) where it holds only from a date or misses some dates, refused
// (65) where it misses more than half the year.
RuleSet setLocalRule(const platform::DriveMap& drives, const std::filesystem::path& folder,
                     const std::string& name, const std::filesystem::path& zoneinfo, int year,
                     std::time_t now);

// A new folder's localdst.db from the user's zone: nothing when it was written, else the line
// that says why not, that the default rule governs (named), and how to choose one.
std::optional<std::string> startLocalRule(const platform::DriveMap& drives,
                                          const std::filesystem::path& folder,
                                          const rules::UserZone& zone, int year);

// Writes the rule into the folder's localdst.db, the record's other bytes kept. Its error says
// what failed, without an option's name or a line end.
RuleSet writeLocalRule(const platform::DriveMap& drives, const std::filesystem::path& folder,
                       const calendar::DaylightRule& rule, int year);

}  // namespace cli
