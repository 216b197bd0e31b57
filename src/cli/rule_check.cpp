#include "cli/rule_check.h"

#include <algorithm>

#include "calendar/daylight_saving.h"
#include "calendar/unix_time.h"
#include "rules/city_record.h"
#include "rules/tzdata/zone_rule.h"

namespace cli {
namespace {

using calendar::DayNumber;

// A day number holds a moment to 0.09 s: what lies between two change points less than this
// apart is the rounding of one change, not a period of its own.
constexpr std::time_t kLeast = 60;

int yearOfUnix(std::time_t t) {
    return calendar::yearOf(calendar::dayNumberOfUnix(t));
}

// The moments in UTC at which the rule's clock may change: each change, and each New Year on
// its standard clock (where the year of the rule turns).
std::vector<std::time_t> rulePoints(const calendar::DaylightRule& rule, DayNumber offset,
                                    int firstYear, int lastYear) {
    std::vector<std::time_t> points;
    for (int year = firstYear; year <= lastYear; ++year) {
        points.push_back(calendar::unixOfDayNumber(calendar::dayNumberOf(year, 1, 1) - offset));
        const calendar::ChangeMoments changes = calendar::changeMoments(rule, year);
        if (calendar::noDaylightTime(changes)) continue;
        points.push_back(calendar::unixOfDayNumber(changes.begin - offset));
        points.push_back(calendar::unixOfDayNumber(changes.end - offset - calendar::kOneHour));
    }
    return points;
}

}  // namespace

RuleFit fitOf(const calendar::DaylightRule& rule, int standardMinutes, const rules::ZoneClock& zone,
              std::time_t from, std::time_t to) {
    rules::CityRecord record;
    for (int w = 0; w < calendar::kRuleWords; ++w) record.setRule(w, rule.words[w]);
    record.setOffset(static_cast<std::int16_t>(calendar::roundedDivide(standardMinutes * 100, 60)));
    record.setObserve('Y');
    const DayNumber offset = calendar::offsetAsDayNumber(record.offset());

    std::vector<std::time_t> points =
        rulePoints(rule, offset, yearOfUnix(from) - 1, yearOfUnix(to) + 1);
    const std::vector<std::time_t> zonePoints = zone.changes(from, to);
    points.insert(points.end(), zonePoints.begin(), zonePoints.end());
    points.push_back(from);
    points.push_back(to);
    std::erase_if(points, [&](std::time_t t) { return t < from || t > to; });
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());

    // Both clocks stay the same between two points: one moment of each stretch decides it.
    RuleFit fit;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const std::time_t start = points[i], end = points[i + 1];
        const std::time_t middle = start + (end - start) / 2;
        DayNumber local = 0;
        const DayNumber utc = calendar::dayNumberOfUnix(middle);
        calendar::TZENDDST(record.clock(), utc, local);
        const auto ours = calendar::roundedDivide((local - utc) * 24 * 60, calendar::kOneDay);
        if (ours == zone.at(middle).utcOffset / 60) continue;
        if (!fit.misses.empty() && fit.misses.back().second == start)
            fit.misses.back().second = end;
        else
            fit.misses.emplace_back(start, end);
    }
    std::erase_if(fit.misses, [](const auto& miss) { return miss.second - miss.first < kLeast; });
    for (const auto& [start, end] : fit.misses) fit.missed += end - start;
    return fit;
}

RuleVerdict verdictOf(const RuleFit& fit, const std::string& zone, std::time_t now) {
    RuleVerdict verdict;
    if (fit.misses.empty()) return verdict;
    const auto period = [](const std::pair<std::time_t, std::time_t>& miss) {
        return "from " + rules::utcText(miss.first) + " to " + rules::utcText(miss.second);
    };
    // The periods named in the line: the first three, then how many more.
    constexpr std::size_t kNamed = 3;
    std::string periods;
    for (std::size_t i = 0; i < fit.misses.size() && i < kNamed; ++i)
        periods += (i == 0 ? "" : ", ") + period(fit.misses[i]);
    if (fit.misses.size() > kNamed)
        periods += " and " + std::to_string(fit.misses.size() - kNamed) + " more";
    if (2 * fit.missed > kComingYear) {
        verdict.refused = true;
        verdict.note = "its rule keeps " + zone + "'s clock for less than half the coming year (" +
                       periods + ")";
        return verdict;
    }
    if (fit.misses.size() == 1 && fit.misses[0].first <= now + kLeast)
        verdict.note =
            zone + " keeps the rule written only from " + rules::utcText(fit.misses[0].second);
    else
        verdict.note = "the rule written misses " + zone + "'s clock " + periods;
    return verdict;
}

}  // namespace cli
