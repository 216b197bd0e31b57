/*
 * Produces the starting city table and its zone list as one value, so that both come from the same
 * source. The building path goes through a chain of checks, and the first that fails hands its
 * reason to the shipped path, which turns it into a notice. Nothing is printed here: the notices
 * travel with the result for the caller to show.
 */
#include "shell/home_cities.h"

#include <ctime>
#include <sstream>

#include "platform/host_file.h"
#include "rules/tzdata/city_file_build.h"
#include "shell/city_names.h"

namespace shell {
namespace fs = std::filesystem;
namespace {

// The home city of a table before the user's is put there: as the shipped file has it.
const std::string kShippedHome = "Etc/UTC";

// An empty `why` means the shipped table was asked for, not fallen back on, so no notice is added.
std::optional<HomeCities> shipped(const fs::path& data, const std::string& why) {
    // Only a city file of the right size is read, and one shorter is refused.
    const std::string bytes =
        platform::readBoundedText(data / rules::kCityFile, rules::kCityFileSize).value_or("");
    if (bytes.size() != rules::kCityFileSize) return std::nullopt;
    HomeCities cities;
    std::copy(bytes.begin(), bytes.end(), cities.table.bytes.begin());
    cities.zones = platform::readTextTable(data / kZonesFile);
    if (!why.empty())
        cities.notices.push_back("tlv: --home: " + why +
                                 "; the home gets the city file as shipped");
    return cities;
}

}  // namespace

// The number field is read only to step past it. The name takes the rest of the line, blanks
// included, and a line with fewer than three tab-separated fields adds nothing. If a name occurs
// twice, its first line wins.
void readZonesByName(const fs::path& zonesFile, std::map<std::string, std::string>& zones) {
    std::istringstream in(platform::readTextTable(zonesFile));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string number, zone, name;
        if (std::getline(fields, number, '\t') && std::getline(fields, zone, '\t') &&
            std::getline(fields, name))
            zones.emplace(name, zone);
    }
}

std::optional<HomeCities> shippedCities(const fs::path& data) {
    return shipped(data, "");
}

std::optional<HomeCities> homeCities(const fs::path& data, const fs::path& zoneinfo,
                                     std::time_t now) {
    std::tm today{};
    ::gmtime_r(&now, &today);
    const auto listed =
        platform::readBoundedText(data / kCityListFile, platform::kLargestTextTable);
    std::istringstream list(listed.value_or(""));
    if (!listed)
        return shipped(data, "the city list " + (data / kCityListFile).string() + " is missing");
    std::vector<std::string> problems;
    rules::BuildInput input;
    input.list = rules::readCityList(list, problems);
    // One bad entry rejects the whole list, and only the first problem is reported.
    if (!problems.empty()) return shipped(data, "the city list: " + problems.front());
    input.zoneinfo = zoneinfo;
    input.homeZone = kShippedHome;
    // tm_year counts from 1900, so 126 gives 2026; the year is UTC's, not the user's local one.
    input.years.first = today.tm_year + 1900;
    const rules::CityFileBuild build = rules::buildCityFile(input);
    if (!build.failures.empty())
        return shipped(data, "the tz database in " + zoneinfo.string() +
                                 " does not give the city list's cities (" +
                                 build.failures.front() + ")");
    HomeCities cities;
    cities.table = build.table;
    cities.zones = rules::zonesFileOf(build);
    cities.fromMachine = true;
    // A later rule already in force at `now` needs no notice.
    for (const auto& city : build.cities)
        if (city.rule.startsLater && city.rule.since > now)
            cities.notices.push_back("tlv: --home: " + city.listed.name + " (" + city.listed.zone +
                                     "): its record keeps the zone's rule, which governs from " +
                                     rules::utcText(city.rule.since) +
                                     " on; until then its clock can be an hour out");
    return cities;
}

}  // namespace shell
