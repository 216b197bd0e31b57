// A POSIX TZ rule ("CET-1CEST,M3.5.0,M10.5.0/3"): the last line of a zone file in the tz
// database (the rule for the years after its listed changes), or a TZ value of its own, and
// the city record that keeps it. One reading for the city-file builder, the user's zone and
// tlv --set-rule.
#pragma once

#include <optional>
#include <string>

#include "calendar/rule_moments.h"
#include "rules/city_record.h"

namespace rules {

// One change of a rule: the day in one of POSIX's three forms, and the local clock time of the
// change (the clock before it).
struct ChangeRule {
    enum class Form : std::uint8_t {
        kMonthWeekDay,  // Mm.w.d: weekday d of week w (5: the last) of month m
        kJulian,        // Jn: day n of 1-365, 29 February never counted
        kDayOfYear,     // n: day n of 0-365, 29 February counted
    };
    Form form = Form::kMonthWeekDay;
    int month = 0, week = 0, weekday = 0;  // weekday 1 Sunday ... 7 Saturday (the rule words)
    int day = 0;                           // the Julian forms' day
    int seconds = 2 * 3600;                // may lie outside the day: -167 to 167 hours
};

struct PosixZone {
    int standardSeconds = 0;  // east of Greenwich
    std::optional<int> daylightSeconds;
    std::optional<ChangeRule> toDaylight, toStandard;
};

// The most a TZ value may hold; a longer one is no rule of the tz database.
constexpr std::size_t kLongestPosixTz = 256;

// The changes a TZ string with daylight time but no rule of its own takes ("EST5EDT4"), as the
// C library gives them: the rule of the tz database's posixrules file, where it has one
// (rules/tzdata), else the United States' (M3.2.0,M11.1.0).
struct DefaultChanges {
    ChangeRule toDaylight, toStandard;
};
DefaultChanges unitedStatesChanges();

// A TZ string read with every field in the range POSIX gives it (offsets within 24 hours,
// months 1-12, weeks 1-5, weekdays 0-6, Julian days 1-365 or 0-365, change times within 167
// hours, minutes and seconds below 60; leading zeros read as the C library reads them), or
// nothing and the reason, which names the field refused. Daylight time without a rule takes
// `defaults`; without them (a zone file's footer) it is refused.
std::optional<PosixZone> parsePosix(const std::string& tz, std::string& why,
                                    const std::optional<DefaultChanges>& defaults = std::nullopt);

// The text shown of a string from outside (a footer, a TZ value) in a message: its bytes that
// are not printable ASCII as \xNN, cut with "..." after `longest` characters.
std::string shownText(const std::string& text, std::size_t longest = 60);

// Whether the zone keeps negative daylight time (its winter is "daylight" time in tz terms).
bool negativeDaylight(const PosixZone& posix);

// The city record of a zone (offset, rule, observe flag; no name), or the reason the record's
// format cannot keep it. A zone without daylight time gets the program's default rule and
// the flag "N".
std::optional<rules::CityRecord> recordOf(const PosixZone& posix, std::string& why);

// The zone's daylight-saving rule as the rules file keeps it, or the reason the rule words
// cannot say it. The rules file holds no offset, so a zone at any offset is kept; one without
// daylight time gets the rule of two equal moments that says so.
std::optional<calendar::DaylightRule> localRuleOf(const PosixZone& posix, std::string& why);

// Puts the program's default rule into a record.
void setDefaultRule(rules::CityRecord& record);

}  // namespace rules
