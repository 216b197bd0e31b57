/*
 * Makes the city table and zone list for a new home folder, preferring the machine's tz database
 * to the shipped files. Each step of the build that fails falls back to the shipped pair, with the
 * reason as a notice, so the caller gets nothing only when the shipped table itself cannot be read
 * whole. Notices about single cities are kept apart, because which of them matter is known only
 * once the home city is in its slot: noticesShown() is to be called after that.
 */
#include "cli/home_cities.h"

#include <ctime>
#include <sstream>

#include "cli/city_names.h"
#include "platform/posix/host_file.h"
#include "rules/tzdata/city_file_build.h"

namespace cli {
namespace fs = std::filesystem;
namespace {

// The home city of a table before the user's is put there: as the shipped file has it.
const std::string kShippedHome = "Etc/UTC";

// An empty `why` means the shipped files were asked for outright, and no notice is added.
std::optional<HomeCities> shipped(const fs::path& data, const std::string& why) {
    // Only a city file of the right size is read, and one shorter is refused.
    const std::string bytes =
        platform::readBoundedText(data / rules::kCityFile, rules::kCityFileSize).value_or("");
    // An unreadable file has become an empty text and fails here too. The exact size also keeps
    // the copy below within the table.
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

// Since emplace leaves a present name alone, the list that should win must be read first; within
// one list the first line of a name wins.
void readZonesByName(const fs::path& zonesFile, std::map<std::string, std::string>& zones) {
    std::istringstream in(platform::readTextTable(zonesFile));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string number, zone, name;
        // The name is the rest of the line, blanks included; a line with fewer than three fields
        // is passed over. The number is read only to get past it.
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
    // One bad line rejects the whole list, and only the first problem is told.
    if (!problems.empty()) return shipped(data, "the city list: " + problems.front());
    input.zoneinfo = zoneinfo;
    // An unknown release does not stop the build; it is passed on as an empty name.
    input.release = rules::releaseName(zoneinfo).value_or("");
    input.homeZone = kShippedHome;
    // tm_year counts from 1900, so 125 gives 2025; the year is that of UTC, not of the user's
    // zone.
    input.years.first = today.tm_year + 1900;
    const rules::CityFileBuild build = rules::buildCityFile(input);
    // A tz database that gives fewer of the list's cities than the shipped file has (a capital
    // lost, places left empty) would make the home poorer: the shipped file then.
    std::vector<std::string> wanting = build.failures;
    // Added after the failures, so the one reason quoted below is a failure if there is any.
    for (auto& line : rules::shortcomings(build)) wanting.push_back(std::move(line));
    if (!wanting.empty())
        return shipped(data, "the tz database in " + zoneinfo.string() +
                                 " does not give the city list's cities (" + wanting.front() + ")");
    HomeCities cities;
    cities.table = build.table;
    cities.zones = rules::zonesFileOf(build, input);
    cities.fromMachine = true;
    // City numbers start at 1: build.cities[0] is city 1, the number the slots of the table hold.
    for (std::size_t i = 0; i < build.cities.size(); ++i) {
        const auto& city = build.cities[i];
        // A rule that starts exactly at `now` already governs and gets no notice.
        if (city.rule.startsLater && city.rule.since > now)
            cities.cityNotices.push_back(
                {static_cast<int>(i + 1),
                 "tlv: --home: " + city.listed.name + " (" + city.listed.zone +
                     "): its record keeps the zone's rule, which governs from " +
                     rules::utcText(city.rule.since) +
                     " on; until then its clock can be an hour out"});
    }
    return cities;
}

// Keeps the order of the notices.
std::vector<std::string> noticesShown(const rules::CityTable& table,
                                      const std::vector<CityNotice>& notices) {
    std::vector<std::string> shown;
    for (const CityNotice& notice : notices)
        for (int slot = 1; slot <= rules::kSlots; ++slot)
            if (table.slot(slot) == notice.city) {
                shown.push_back(notice.line);
                // Without this a city standing in two slots would have its line shown twice.
                break;
            }
    return shown;
}

}  // namespace cli
