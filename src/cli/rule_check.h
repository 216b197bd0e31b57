// A local rule held up against the tz data of its zone before it is written: over the coming 12
// months, the moments at which the clock the rule gives (at the zone's standard offset) differs
// from the zone's own. A rule that holds only from a date, or misses some of the zone's changes
// (Ramadan, a decree), is still the best the file can hold when it is right for most of the
// year; one that is wrong for more is none.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calendar/rule_moments.h"
#include "rules/tzdata/zone_clock.h"

namespace cli {

struct RuleFit {
    // The periods [from, to) in UTC at which the rule's clock is not the zone's, in time order.
    std::vector<std::pair<std::time_t, std::time_t>> misses;
    std::time_t missed = 0;  // their length, in seconds
};

// The rule's clock (standard time at `standardMinutes` east of UTC, an hour more while the rule
// keeps daylight time) against the zone's, in [from, to).
RuleFit fitOf(const calendar::DaylightRule& rule, int standardMinutes, const rules::ZoneClock& zone,
              std::time_t from, std::time_t to);

// The coming 12 months from `now`.
constexpr std::time_t kComingYear = 365 * 86'400;

// What to say of a rule and its fit for `zone` over the coming year from `now`: nothing when it
// keeps the zone's clock throughout; a line when it holds only from a date or misses some
// dates; `refused` when it is wrong for more than half the year.
struct RuleVerdict {
    bool refused = false;
    std::optional<std::string> note;  // without "tlv: ..." and without a line end
};
RuleVerdict verdictOf(const RuleFit& fit, const std::string& zone, std::time_t now);

}  // namespace cli
