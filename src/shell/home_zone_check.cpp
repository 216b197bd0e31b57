/*
 * Compares the UTC offset the home city's record gives now with the one the user's zone gives, and
 * words a warning when they differ. The city file is read from the folder, slot 1 names the city,
 * and both offsets are brought to whole minutes before comparing. Whatever stops the comparison
 * gives nothing, just as agreement does.
 */
#include "shell/home_zone_check.h"

#include <cstdio>
#include <cstdlib>

#include "calendar/daylight_saving.h"
#include "calendar/unix_time.h"
#include "platform/posix_files.h"
#include "rules/city_file.h"
#include "shell/city_names.h"
#include "shell/text_views.h"

namespace shell {
namespace {

// The sign is written apart from the absolute value, so -30 gives "-0:30", where the hour alone
// would lose the minus.
std::string offsetText(long minutes) {
    char text[48];
    std::snprintf(text, sizeof text, "%c%ld:%02ld", minutes < 0 ? '-' : '+',
                  std::labs(minutes) / 60, std::labs(minutes) % 60);
    return text;
}

}  // namespace

std::optional<std::string> homeCityDisagreement(const platform::DriveMap& drives,
                                                const std::filesystem::path& folder,
                                                const rules::UserZone& zone, std::time_t now) {
    if (!zone.clock) return std::nullopt;
    platform::PosixFiles files(drives, folder);
    rules::CityTable table;
    const auto read = rules::readCityFile(files, folderFile(files, rules::kCityFile), table);
    // A short file still serves, so slot 1 must be range-checked below before it indexes a city.
    if (read != rules::CityFileRead::kWhole && read != rules::CityFileRead::kShort)
        return std::nullopt;
    const int home = table.slot(1);
    if (home < 1 || home > rules::kCities) return std::nullopt;
    const rules::CityRecord city = table.city(home);
    const calendar::DayNumber utc = calendar::dayNumberOfUnix(now);
    calendar::DayNumber local = 0;
    // Fills `local` with the city's time at `utc`; their difference is the offset.
    calendar::TZENDDST(city.clock(), utc, local);
    // To the minute: a day number holds a moment to 0.09 s.
    const long cityMinutes =
        static_cast<long>(calendar::roundedDivide((local - utc) * 24 * 60, calendar::kOneDay));
    const long zoneMinutes = zone.clock->at(now).utcOffset / 60;
    if (cityMinutes == zoneMinutes) return std::nullopt;
    return "tlv: --world: the home city " + shownName(city) + " is at " + offsetText(cityMinutes) +
           " now, this machine's zone (" + zone.shown + ") at " + offsetText(zoneMinutes) +
           ": the other cities are out by the difference (tlv --update-cities, or the city "
           "screen, mends the record)";
}

}  // namespace shell
