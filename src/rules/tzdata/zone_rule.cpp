#include "rules/tzdata/zone_rule.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "calendar/daylight_saving.h"
#include "calendar/unix_time.h"
#include "platform/posix/host_file.h"
#include "rules/posix_tz.h"
#include "rules/tzdata/tz_database.h"

namespace rules {

namespace fs = std::filesystem;
using calendar::DayNumber;

namespace {

// A release as the tz project names them: a year and a lower-case letter ("2026f"), and after
// a hyphen what a build from the project's repository adds ("2026f-3-g1a2b3c4").
std::optional<std::string> releaseIn(std::string_view named) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (named.size() < 5 || !std::all_of(named.begin(), named.begin() + 4, isDigit) ||
        named[4] < 'a' || named[4] > 'z' || (named.size() > 5 && named[5] != '-'))
        return std::nullopt;
    return std::string(named);
}

std::string_view firstLine(std::string_view text) {
    return text.substr(0, text.find('\n'));
}

}  // namespace

std::optional<std::string> releaseName(const fs::path& zoneinfo) {
    // +VERSION holds the release alone ("2026f\n"), where the tz project's install puts it.
    const std::string version = platform::readTextTable(zoneinfo / "+VERSION");
    std::string_view named = firstLine(version);
    if (auto release = releaseIn(named)) return release;
    // tzdata.zi's first line names the release: "# version 2026f".
    const std::string text = platform::readTextTable(zoneinfo / "tzdata.zi");
    constexpr std::string_view kHead = "# version ";
    named = firstLine(text);
    if (!named.starts_with(kHead)) return std::nullopt;
    named.remove_prefix(kHead.size());
    return releaseIn(named);
}

int releaseYear(const fs::path& zoneinfo, int fallback) {
    const auto release = releaseName(zoneinfo);
    if (!release) return fallback;
    int value = 0;
    std::from_chars(release->data(), release->data() + 4, value);
    return value;
}

namespace {

// Within a minute, in the millionths of a day the calendar counts in.
constexpr DayNumber kSameMoment = 700;
constexpr std::time_t kOneMinute = 60;
constexpr std::time_t kSecondsPerDay = 86'400;

using calendar::unixOfDayNumber;
using calendar::unixStartOfYear;

std::string localText(std::time_t at, const rules::ZoneClock& zone) {
    const std::time_t shifted = at + zone.at(at).utcOffset;
    tm local{};
    gmtime_r(&shifted, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// The record against the tz database's clock of the zone at one moment: the same local time and
// the same daylight flag. A zone with negative daylight time calls its winter daylight time; the
// record calls its summer so.
class Agreement {
  public:
    Agreement(const CityRecord& record, const rules::ZoneClock& zone, bool inverted)
        : clock_(record.clock()), zone_(zone), inverted_(inverted) {}
    bool at(std::time_t moment) const {
        const rules::LocalTime local = zone_.at(moment);
        DayNumber ours = 0;
        const int code = calendar::TZENDDST(clock_, calendar::dayNumberOfUnix(moment), ours);
        const DayNumber theirs = calendar::dayNumberOfUnix(moment + local.utcOffset);
        const bool daylight = (code == calendar::kDaylightTime) != inverted_;
        return daylight == local.daylight && std::llabs(ours - theirs) <= kSameMoment;
    }

  private:
    const calendar::CityClock clock_;
    const rules::ZoneClock& zone_;
    bool inverted_;
};

// The moments checked: noon UTC every day, and a minute either side of each change the record
// makes; in time order.
std::vector<std::time_t> checkedMoments(const CityRecord& record, const CheckedYears& years) {
    std::vector<std::time_t> changes;
    const std::time_t first = unixStartOfYear(years.first) + kSecondsPerDay / 2,
                      end = unixStartOfYear(years.last() + 1);
    std::vector<std::time_t> noons(static_cast<std::size_t>((end - first - 1) / kSecondsPerDay) +
                                   1);
    std::time_t* noon = noons.data();  // (filled as an array: this runs for every city)
    for (std::size_t day = 0; day < noons.size(); ++day)
        noon[day] = first + static_cast<std::time_t>(day) * kSecondsPerDay;
    if (record.observes()) {
        const DayNumber offset = calendar::offsetAsDayNumber(record.offset());
        for (int year = years.first; year <= years.last(); ++year) {
            const auto moments = calendar::changeMoments(record, year);
            for (DayNumber local : {moments.begin, moments.end - calendar::kOneHour}) {
                const std::time_t at = unixOfDayNumber(local - offset);
                changes.push_back(at - kOneMinute);
                changes.push_back(at + kOneMinute);
            }
        }
    }
    // The noons are in order already: only the few moments around the changes are sorted.
    std::sort(changes.begin(), changes.end());
    std::vector<std::time_t> moments(noons.size() + changes.size());
    std::merge(noons.begin(), noons.end(), changes.begin(), changes.end(), moments.begin());
    return moments;
}

// The moments at which the record's clock may change, in UTC: each change and each year's
// start on its standard clock.
std::vector<std::time_t> recordChangePoints(const CityRecord& record, const CheckedYears& years) {
    std::vector<std::time_t> points;
    const DayNumber offset = calendar::offsetAsDayNumber(record.offset());
    for (int year = years.first - 1; year <= years.last() + 1; ++year) {
        points.push_back(unixOfDayNumber(calendar::dayNumberOf(year, 1, 1) - offset));
        if (!record.observes()) continue;
        const auto changes = calendar::changeMoments(record, year);
        points.push_back(unixOfDayNumber(changes.begin - offset));
        points.push_back(unixOfDayNumber(changes.end - offset - calendar::kOneHour));
    }
    std::sort(points.begin(), points.end());
    return points;
}

// The agreement at each moment. Both clocks stay the same between their change points, so a
// moment with no change point of either since the one before agrees as that one did: it is
// not worked out again (the same answers, a small part of the work).
std::vector<std::uint8_t> agreementAt(const Agreement& agrees,
                                      const std::vector<std::time_t>& moments,
                                      const rules::ZoneClock& zone, const CityRecord& record,
                                      const CheckedYears& years) {
    // A day number holds a moment to 0.09 s: a change point stands for the seconds around it.
    constexpr std::time_t kSlack = 2;
    std::vector<std::time_t> points = recordChangePoints(record, years);
    const auto zonePoints = zone.changePoints(moments.front() - kSlack, moments.back() + kSlack);
    points.insert(points.end(), zonePoints.begin(), zonePoints.end());
    std::sort(points.begin(), points.end());
    // The moments where a change point lies since the one before are worked out; the runs
    // after each take its answer.
    std::vector<std::uint8_t> interesting(moments.size(), 0);
    interesting[0] = 1;
    for (const std::time_t p : points) {
        // The first moment from the point on, and the ones after it while the moment before
        // lies within the slack of the point (either side of it, then).
        auto at = std::lower_bound(moments.begin(), moments.end(), p - kSlack);
        for (; at != moments.end(); ++at) {
            interesting[static_cast<std::size_t>(at - moments.begin())] = 1;
            if (*at >= p + kSlack) break;
        }
    }
    std::vector<std::uint8_t> agreeing(moments.size());
    const std::uint8_t* mark = interesting.data();
    std::uint8_t* answer = agreeing.data();
    for (std::size_t i = 0; i < moments.size();) {
        std::size_t next = i + 1;
        while (next < moments.size() && mark[next] == 0) ++next;
        std::memset(answer + i, agrees.at(moments[i]) ? 1 : 0, next - i);
        i = next;
    }
    return agreeing;
}

}  // namespace

std::string utcText(std::time_t at) {
    tm utc{};
    gmtime_r(&at, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

std::optional<ZoneRule> zoneRule(const fs::path& zoneinfo, const std::string& zone,
                                 const CheckedYears& years, std::string& why) {
    std::error_code error;
    if (!rules::isZoneName(zone) || !fs::is_regular_file(zoneinfo / zone, error)) {
        why = "the zone " + zone + " is not in this tz database (an older tzdata?)";
        return std::nullopt;
    }
    const auto data = rules::readZone(zoneinfo, zone, why);
    if (!data) return std::nullopt;
    if (!data->rule) {
        why = data->ruleWhy;
        return std::nullopt;
    }
    const auto record = rules::recordOf(*data->rule, why);
    if (!record) return std::nullopt;

    const rules::ZoneClock clock = data->clock();
    const Agreement agrees(*record, clock, rules::negativeDaylight(*data->rule));
    const std::vector<std::time_t> moments = checkedMoments(*record, years);
    const std::vector<std::uint8_t> agreeing = agreementAt(agrees, moments, clock, *record, years);
    const auto lastDisagreement = std::find(agreeing.rbegin(), agreeing.rend(), 0);
    ZoneRule rule{*record, unixStartOfYear(years.first), false};
    if (lastDisagreement == agreeing.rend()) return rule;

    const auto last = static_cast<std::size_t>(agreeing.rend() - lastDisagreement - 1);
    const std::time_t latest = unixStartOfYear(years.latestStart() + 1);
    if (moments[last] >= latest) {
        std::size_t late = 0;
        while (moments[late] < latest || agreeing[late]) ++late;
        why = "changes its clock where its rule says nothing (" + localText(moments[late], clock) +
              "), as a lunar calendar or a decree does";
        return std::nullopt;
    }
    // The rule starts between the last moment that disagrees and the next: to the second.
    std::time_t before = moments[last], after = moments[last + 1];
    while (after - before > 1) {
        const std::time_t middle = before + (after - before) / 2;
        (agrees.at(middle) ? after : before) = middle;
    }
    rule.since = after;
    rule.startsLater = true;
    return rule;
}

}  // namespace rules
