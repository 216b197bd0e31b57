#include "cli/update_cities.h"

#include <cstdio>
#include <map>
#include <sstream>

#include "cli/city_names.h"
#include "cli/exit_status.h"
#include "cli/home_cities.h"
#include "cli/option_folder.h"
#include "cli/rule_words.h"
#include "cli/text_views.h"
#include "platform/posix/host_file.h"
#include "platform/posix/posix_files.h"
#include "rules/city_file.h"
#include "rules/tzdata/city_file_build.h"

namespace cli {
namespace fs = std::filesystem;
namespace {

// The rule words, the offset and the observe flag: what the tz database decides.
bool sameTime(const rules::CityRecord& a, const rules::CityRecord& b) {
    return std::equal(a.bytes.begin(), a.bytes.begin() + rules::CityRecord::kNameAt,
                      b.bytes.begin());
}

// A table's city of that name, or 0.
int numberByName(const rules::CityTable& table, const std::string& name) {
    for (int n = 1; n <= rules::kCities; ++n)
        if (shownName(table.city(n)) == name) return n;
    return 0;
}

// What a record says of its zone's time: "+1.00, daylight time from the last Sunday of March
// 02:00 to the last Sunday of October 03:00", or "-7.00, no daylight time".
std::string timeText(const rules::CityRecord& city) {
    char offset[16];
    std::snprintf(offset, sizeof offset, "%+.2f", city.offset() / 100.0);
    if (!city.observes()) return std::string(offset) + ", no daylight time";
    const calendar::DaylightRule rule = city.daylightRule();
    return std::string(offset) + ", daylight time from the " +
           changeInWords(rule, calendar::kBeginMonth) + " to the " +
           changeInWords(rule, calendar::kEndMonth);
}

bool readWhole(const fs::path& path, rules::CityTable& table) {
    const platform::FileBytes read = platform::readBounded(path, rules::kCityFileSize);
    const std::vector<std::uint8_t>& bytes = read.bytes;
    if (read.status != platform::BoundedRead::kRead || bytes.size() != rules::kCityFileSize)
        return false;
    std::copy(bytes.begin(), bytes.end(), table.bytes.begin());
    return true;
}

// The cities of the installed city list that the machine's tz database gives and the file
// lacks (a city whose zone the file can keep now), each with how to add it.
std::string additions(const rules::CityTable& table, const fs::path& data, const fs::path& zoneinfo,
                      const rules::CheckedYears& years) {
    std::istringstream list(platform::readTextTable(data / kCityListFile));
    std::vector<std::string> problems;
    rules::BuildInput input;
    input.list = rules::readCityList(list, problems);
    if (!list.eof() || !problems.empty()) return "";
    input.zoneinfo = zoneinfo;
    input.homeZone = "Etc/UTC";
    input.years = years;
    const rules::CityFileBuild build = rules::buildCityFile(input);
    if (!build.failures.empty()) return "";
    std::string lines;
    for (const auto& city : build.cities)
        if (numberByName(table, city.listed.name) == 0)
            lines += city.listed.name + " (" + city.listed.zone +
                     ") could now be added: " + timeText(city.rule.record) +
                     "; give it the place of a city you do not need on the city screen, or "
                     "make a new home folder with tlv --home DIR\n";
    return lines;
}

}  // namespace

CitiesUpdated updateCities(const platform::DriveMap& drives, const fs::path& folder,
                           const fs::path& data, const fs::path& zoneinfo, std::time_t now) {
    CitiesUpdated result;
    platform::PosixFiles files(drives, folder);
    const std::string path = folderFile(files, rules::kCityFile);
    rules::CityFileCopy mine;
    const std::string host =
        files.hostName(path).empty() ? (folder / rules::kCityFile).string() : files.hostName(path);
    std::string reason;
    if (const auto read = mine.load(files, path, &reason); read != rules::CityFileRead::kWhole) {
        result.status = exit_status::kNotFound;
        result.notes = "tlv: --update-cities: the city file " + host +
                       (read == rules::CityFileRead::kShort ? " is cut short"
                        : read == rules::CityFileRead::kMissing
                            ? " is missing"
                            : " cannot be read" + (reason.empty() ? "" : ": " + reason)) +
                       "\n";
        return result;
    }
    // What the home was made from: its own copy of the file as made and its zone list; a home
    // made before it kept them is taken as made from the installed file.
    rules::CityFileCopy made;
    const std::string madePath = folderFile(files, kMadeFile);
    const bool knowsMade = made.load(files, madePath) == rules::CityFileRead::kWhole;
    rules::CityTable shipped;
    readWhole(data / rules::kCityFile, shipped);
    std::map<std::string, std::string> zones;
    readZonesByName(folder / kZonesFile, zones);
    readZonesByName(data / kZonesFile, zones);

    std::tm today{};
    ::gmtime_r(&now, &today);
    rules::CheckedYears years;
    years.first = today.tm_year + 1900;
    int changed = 0;
    for (int number = 1; number <= rules::kCities; ++number) {
        const rules::CityRecord ours = mine.table.city(number);
        const std::string name = shownName(ours);
        const auto zone = zones.find(name);
        if (name.empty() || zone == zones.end()) continue;  // a city of the user's own
        std::string why;
        const auto rule = rules::zoneRule(zoneinfo, zone->second, years, why);
        // A record the tz database agrees with has nothing to do (one updated before, too).
        if (rule && sameTime(rule->record, ours)) continue;
        const int shippedNumber = numberByName(shipped, name);
        const bool asMade =
            knowsMade ? made.table.city(number).bytes == ours.bytes
                      : shippedNumber != 0 && shipped.city(shippedNumber).bytes == ours.bytes;
        if (!asMade) {
            result.notes += "tlv: --update-cities: " + name +
                            " was changed on the city screen: left as it is\n";
            continue;
        }
        if (!rule) {
            result.notes += "tlv: --update-cities: " + name + " (" + zone->second + "): " + why +
                            "; left as it is\n";
            continue;
        }
        rules::CityRecord updated = rule->record;
        std::copy(ours.bytes.begin() + rules::CityRecord::kNameAt, ours.bytes.end(),
                  updated.bytes.begin() + rules::CityRecord::kNameAt);
        mine.table.setCity(number, updated);
        made.table.setCity(number, updated);
        ++changed;
        result.out += name + " (" + zone->second + "): " + timeText(ours) + " -> " +
                      timeText(updated) + ", " +
                      (rule->startsLater ? "its zone's rule from " + rules::utcText(rule->since)
                                         : "as its zone keeps it now") +
                      "\n";
    }
    result.out += additions(mine.table, data, zoneinfo, years);
    if (changed > 0) {
        if (const auto saved = mine.save(files, path); saved.error != 0) {
            const int error = saved.error;
            result.out.clear();
            if (error == rules::kChangedElsewhere) {
                result.status = exit_status::kChangedByAnother;
                result.notes += "tlv: --update-cities: " + host +
                                " was changed by another tlv in the same cities since it was "
                                "read: nothing written; run it again\n";
            } else if (error == rules::kNotRead) {
                result.status = exit_status::kNotFound;
                result.notes += "tlv: --update-cities: the city file " + host +
                                " cannot be read now: nothing written\n";
            } else {
                result.status = exit_status::kCannotWrite;
                result.notes += "tlv: --update-cities: " + cannotWrite(host, saved.reason) +
                                "; the city file is unchanged\n";
            }
            return result;
        }
        // The records brought up to date are as made now: the next update changes them again.
        if (knowsMade && made.save(files, madePath).error != 0)
            result.notes += "tlv: --update-cities: " + std::string(kMadeFile) +
                            " could not be saved: the next run takes the updated cities for "
                            "changes of yours\n";
    }
    return result;
}

}  // namespace cli
