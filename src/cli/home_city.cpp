#include "cli/home_city.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "calendar/daylight_saving.h"
#include "calendar/unix_time.h"
#include "cli/city_names.h"
#include "platform/posix/host_file.h"

namespace cli {
namespace fs = std::filesystem;
namespace {

using calendar::DayNumber;

constexpr std::time_t kMinute = 60, kDay = 86'400;

using calendar::dayNumberOfUnix;
using calendar::unixOfDayNumber;

// A city's offset from UTC at a moment, as the world clock works it out from its record.
long cityOffset(const rules::CityRecord& city, std::time_t t) {
    const DayNumber utc = dayNumberOfUnix(t);
    DayNumber local = 0;
    calendar::TZENDDST(city.clock(), utc, local);
    return static_cast<long>(calendar::roundedDivide((local - utc) * kDay, calendar::kOneDay));
}

// The moments at which a city's clock changes, in UTC, in the years given.
std::vector<std::time_t> cityChanges(const rules::CityRecord& city, int first, int last) {
    std::vector<std::time_t> found;
    if (!city.observes()) return found;
    const DayNumber offset = calendar::offsetAsDayNumber(city.offset());
    for (int year = first; year <= last; ++year) {
        const auto moments = calendar::changeMoments(city, year);
        found.push_back(unixOfDayNumber(moments.begin - offset));
        found.push_back(unixOfDayNumber(moments.end - offset - calendar::kOneHour));
    }
    return found;
}

// Whether two offsets are the same to the minute (a day number holds a moment to 0.09 s).
bool sameOffset(long a, long b) {
    return std::labs(a - b) < kMinute / 2;
}

// Whether the city's clock keeps the zone's from `from` to `to`: both clocks are constant
// between their changes, so they agree throughout when they agree at the start and just
// after every change of either.
bool agrees(const rules::ZoneClock& zone, const std::vector<std::time_t>& zoneChanges,
            const rules::CityRecord& city, std::time_t from, std::time_t to, int firstYear,
            int lastYear) {
    std::vector<std::time_t> moments = {from};
    for (std::time_t t : zoneChanges) moments.push_back(t + kMinute);
    for (std::time_t t : cityChanges(city, firstYear, lastYear))
        if (t >= from && t < to) moments.push_back(t + kMinute);
    return std::all_of(moments.begin(), moments.end(), [&](std::time_t t) {
        return sameOffset(zone.at(t).utcOffset, cityOffset(city, t));
    });
}

// The countries of each zone in zone1970.tab ("CA,US" for America/New_York).
std::map<std::string, std::vector<std::string>> countriesOfZones(const fs::path& zoneinfo) {
    std::map<std::string, std::vector<std::string>> countries;
    std::istringstream in(platform::readTextTable(zoneinfo / "zone1970.tab"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string codes, coordinates, zone;
        if (!std::getline(fields, codes, '\t') || !std::getline(fields, coordinates, '\t') ||
            !std::getline(fields, zone, '\t'))
            continue;
        std::istringstream list(codes);
        for (std::string code; std::getline(list, code, ',');) countries[zone].push_back(code);
    }
    return countries;
}

struct ListedCity {
    int number;
    std::string zone;
};

std::vector<ListedCity> listedCities(const fs::path& zonesFile) {
    std::vector<ListedCity> cities;
    std::istringstream in(platform::readTextTable(zonesFile));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ListedCity city{0, ""};
        if (fields >> city.number >> city.zone && city.number >= 1 && city.number <= rules::kCities)
            cities.push_back(city);
    }
    return cities;
}

bool shareACountry(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return std::any_of(a.begin(), a.end(), [&](const std::string& code) {
        return std::find(b.begin(), b.end(), code) != b.end();
    });
}

// Whether two zone names stand for the same zone: the same name, or the same file in the tz
// database (a link such as Asia/Calcutta for Asia/Kolkata).
bool sameZone(const std::string& a, const std::string& b, const fs::path& zoneinfo) {
    if (a == b) return true;
    std::error_code error;
    return fs::equivalent(zoneinfo / a, zoneinfo / b, error) && !error;
}

}  // namespace

int cityOfZone(const fs::path& zonesFile, const std::string& zone, const fs::path& zoneinfo) {
    std::istringstream in(platform::readTextTable(zonesFile));
    int first = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int number = 0;
        std::string name, city;
        if (!(fields >> number >> name) || !sameZone(name, zone, zoneinfo)) continue;
        std::getline(fields >> std::ws, city);
        std::string namesake = name.substr(name.rfind('/') + 1);
        for (char& c : namesake)
            c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (city == namesake) return number;
        if (first == 0) first = number;
    }
    return first;
}

HomeCityChoice homeCityFor(const rules::CityTable& cities, const fs::path& zonesFile,
                           const rules::UserZone& zone, const fs::path& zoneinfo, std::time_t now) {
    HomeCityChoice choice;
    if (!zone.clock) return choice;
    const std::string& name = zone.name.empty() ? zone.shown : zone.name;
    if (!zone.name.empty() && (choice.city = cityOfZone(zonesFile, zone.name, zoneinfo)) != 0)
        return choice;

    const rules::ZoneClock& clock = *zone.clock;
    std::tm today{};
    ::gmtime_r(&now, &today);
    const int year = today.tm_year + 1900;
    // From now on: a zone whose rule changed earlier this year (Vancouver's summer time kept
    // for good) is kept by the city of its new rule.
    const std::time_t from = std::max(calendar::unixStartOfYear(year), now),
                      to = calendar::unixStartOfYear(year + 2);
    const auto zoneChanges = clock.changes(from, to);
    const auto countries = countriesOfZones(zoneinfo);
    const auto own = countries.find(name);
    const std::vector<ListedCity> listed = listedCities(zonesFile);
    int agreeing = 0;
    for (const ListedCity& city : listed) {
        const auto record = cities.city(city.number);
        if (!agrees(clock, zoneChanges, record, from, to, year - 1, year + 2)) continue;
        const auto theirs = countries.find(city.zone);
        if (own != countries.end() && theirs != countries.end() &&
            shareACountry(own->second, theirs->second)) {
            choice.city = city.number;
            return choice;
        }
        if (agreeing == 0) agreeing = city.number;
    }
    if ((choice.city = agreeing) != 0) return choice;

    // No city keeps the zone's time all year: one that keeps it this month at least.
    const std::time_t monthStart =
        unixOfDayNumber(calendar::dayNumberOf(year, today.tm_mon + 1, 1));
    const std::time_t monthEnd = unixOfDayNumber(calendar::dayNumberOf(year, today.tm_mon + 2, 1));
    const auto monthChanges = clock.changes(monthStart, monthEnd);
    for (const ListedCity& city : listed) {
        const auto record = cities.city(city.number);
        if (!agrees(clock, monthChanges, record, monthStart, monthEnd, year, year)) continue;
        choice.city = city.number;
        choice.notice = "tlv: --home: no city of the city file keeps " + name +
                        "'s daylight-saving rule; the home city is " + shownName(record) +
                        ", which keeps its time this month";
        return choice;
    }
    choice.notice = "tlv: --home: no city of the city file keeps the time of " + name +
                    "; the home city is UTC";
    return choice;
}

}  // namespace cli
