/*
 * Loads the folder's city file into a table in memory, walks the zone list city by city, and
 * writes the file back in a single save at the end. Each city's record is held against two others:
 * one made from its tz zone now, and the shipped one, which tells whether the user has changed it.
 * Trouble with a single city goes to the notes and leaves the status at 0; only a city file that
 * cannot be read or saved sets it.
 */
#include "shell/update_cities.h"

#include <fstream>
#include <sstream>

#include "platform/posix_files.h"
#include "rules/city_file.h"
#include "rules/posix_tz.h"
#include "rules/tzdata/tz_database.h"
#include "shell/city_names.h"
#include "shell/exit_status.h"
#include "shell/option_folder.h"
#include "shell/text_views.h"

namespace shell {
namespace fs = std::filesystem;
namespace {

constexpr int kUnreadable = 66;

// The rule words, the offset and the observe flag: what the tz database decides.
bool sameTime(const calendar::CityRecord& a, const calendar::CityRecord& b) {
    // Stops short of kNameAt, so records that differ only in the name count as equal; the record
    // made from a zone is compared before it is given the city's name.
    return std::equal(a.bytes.begin(), a.bytes.begin() + calendar::CityRecord::kNameAt,
                      b.bytes.begin());
}

}  // namespace

CitiesUpdated updateCities(const platform::DriveMap& drives, const fs::path& folder,
                           const fs::path& data, const fs::path& zoneinfo) {
    CitiesUpdated result;
    platform::PosixFiles files(drives, folder);
    const std::string path = folderFile(files, "cityzone.db");
    rules::CityFileCopy mine;
    const std::string host =
        files.hostName(path).empty() ? (folder / "cityzone.db").string() : files.hostName(path);
    if (const auto read = mine.load(files, path); read != rules::CityFileRead::kWhole) {
        const std::string reason = files.failureReason();
        result.status = kUnreadable;
        result.notes = "tlv: --update-cities: the city file " + host +
                       (read == rules::CityFileRead::kShort ? " is cut short"
                        : read == rules::CityFileRead::kMissing
                            ? " is missing"
                            : " cannot be read" + (reason.empty() ? "" : ": " + reason)) +
                       "\n";
        return result;
    }
    std::ifstream in(data / "cityzone.db", std::ios::binary);
    const std::vector<char> shippedBytes((std::istreambuf_iterator<char>(in)), {});
    rules::CityTable shipped;
    // The smaller size bounds the copy both ways: a short file fills only the front of the table,
    // and bytes past the table's size are dropped.
    std::copy_n(shippedBytes.begin(), std::min(shippedBytes.size(), shipped.bytes.size()),
                shipped.bytes.begin());
    std::ifstream zones(data / "cityzone.zones");
    int changed = 0;
    for (std::string line; std::getline(zones, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int number = 0;
        std::string zone;
        // City numbers count from 1, and the range test keeps city() and setCity() within the
        // table. Whatever follows the zone on the line is not read.
        if (!(fields >> number >> zone) || number < 1 || number > rules::kCities) continue;
        const calendar::CityRecord ours = mine.table.city(number);
        std::string why;
        // From here to the end of the loop body `data` is the zone just read, not the folder
        // passed in.
        const auto data = rules::readZone(zoneinfo, zone, why);
        if (data && !data->rule) why = data->ruleWhy;
        auto now = data && data->rule ? rules::recordOf(*data->rule, why) : std::nullopt;
        // A record the tz database agrees with has nothing to do (one updated before, too).
        if (now && sameTime(*now, ours)) continue;
        // Compares whole records, so a new name alone counts as a change. This has to come after
        // the sameTime test: a record updated by an earlier run differs from the shipped one too,
        // and would be reported as the user's.
        if (ours.bytes != shipped.city(number).bytes) {
            result.notes += "tlv: --update-cities: " + shownName(ours) +
                            " was changed on the city screen: left as it is\n";
            continue;
        }
        if (!now) {
            result.notes += "tlv: --update-cities: " + shownName(ours) + " (" + zone + "): " + why +
                            "; left as it is\n";
            continue;
        }
        if (sameTime(*now, ours)) continue;
        // setCity is given a whole record, so the bytes from kNameAt on are carried over from the
        // present one.
        std::copy(ours.bytes.begin() + calendar::CityRecord::kNameAt, ours.bytes.end(),
                  now->bytes.begin() + calendar::CityRecord::kNameAt);
        mine.table.setCity(number, *now);
        ++changed;
        result.out +=
            shownName(ours) + " (" + zone + "): offset and rule now as the tz database has them\n";
    }
    if (changed > 0) {
        if (const int error = mine.save(files, path); error != 0) {
            const std::string reason = files.failureReason();
            // These lines tell of cities updated in memory only, so they go when the save fails;
            // the notes stay.
            result.out.clear();
            if (error == rules::kChangedElsewhere) {
                result.status = exit_status::kChangedByAnother;
                result.notes += "tlv: --update-cities: " + host +
                                " was changed by another tlv in the same cities since it was "
                                "read: nothing written; run it again\n";
            } else if (error == rules::kNotRead) {
                result.status = kUnreadable;
                result.notes += "tlv: --update-cities: the city file " + host +
                                " cannot be read now: nothing written\n";
            } else {
                result.status = exit_status::kCannotWrite;
                result.notes += "tlv: --update-cities: " +
                                cannotWrite(host, reason) +
                                "; the city file is unchanged\n";
            }
        }
    }
    return result;
}

}  // namespace shell
