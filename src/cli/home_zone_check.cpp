#include "cli/home_zone_check.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "calendar/daylight_saving.h"
#include "calendar/unix_time.h"
#include "cli/city_names.h"
#include "cli/home_cities.h"
#include "cli/text_views.h"
#include "platform/posix/posix_files.h"
#include "rules/city_file.h"
#include "rules/tzdata/zone_rule.h"

namespace cli {
namespace {

std::string offsetText(long minutes) {
    char text[48];
    std::snprintf(text, sizeof text, "%c%ld:%02ld", minutes < 0 ? '-' : '+',
                  std::labs(minutes) / 60, std::labs(minutes) % 60);
    return text;
}

// A record's offset from UTC at a moment, in minutes (a day number holds a moment to 0.09 s).
long recordMinutes(const rules::CityRecord& city, std::time_t now) {
    const calendar::DayNumber utc = calendar::dayNumberOfUnix(now);
    calendar::DayNumber local = 0;
    calendar::TZENDDST(city.clock(), utc, local);
    return static_cast<long>(calendar::roundedDivide((local - utc) * 24 * 60, calendar::kOneDay));
}

// Whether the city file has a city whose record is at this offset now: one the user could make
// the home city.
bool someCityAt(const rules::CityTable& table, long minutes, std::time_t now) {
    for (int n = 1; n <= rules::kCities; ++n)
        if (!shownName(table.city(n)).empty() && recordMinutes(table.city(n), now) == minutes)
            return true;
    return false;
}

// What the folder knows of its home city: the zone it was made for, and whether its record is
// still as the folder was made (a folder made before it kept a copy: taken as made).
struct HomeCityOrigin {
    std::string zone;
    bool asMade = true;
};

HomeCityOrigin originOf(platform::Files& files, const std::filesystem::path& folder, int number,
                        const rules::CityRecord& city) {
    HomeCityOrigin origin;
    std::map<std::string, std::string> zones;
    readZonesByName(folder / kZonesFile, zones);
    if (const auto zone = zones.find(shownName(city)); zone != zones.end())
        origin.zone = zone->second;
    rules::CityFileCopy made;
    if (made.load(files, folderFile(files, kMadeFile)) == rules::CityFileRead::kWhole)
        origin.asMade = made.table.city(number).bytes == city.bytes;
    return origin;
}

// Why the record does not keep its own zone's clock now, and the step that mends it where
// there is one: --update-cities for a record as the folder made it, the city screen for one
// changed there (which --update-cities leaves alone); only the fact where no record the file
// can hold keeps the zone's clock now.
std::string recordAdvice(const HomeCityOrigin& origin, const std::filesystem::path& zoneinfo,
                         long zoneMinutes, std::time_t now) {
    std::tm today{};
    ::gmtime_r(&now, &today);
    rules::CheckedYears years;
    years.first = today.tm_year + 1900;
    std::string why;
    const auto rule = rules::zoneRule(zoneinfo, origin.zone, years, why);
    if (!rule) return "; the record cannot keep " + origin.zone + "'s clock: " + why;
    if (recordMinutes(rule->record, now) != zoneMinutes)
        return "; " + origin.zone + " keeps a rule a record can hold only from " +
               rules::utcText(rule->since);
    return origin.asMade ? " (tlv --update-cities mends the record)"
                         : " (the city screen, 7 in the menu, mends the record: tlv "
                           "--update-cities leaves a city changed there alone)";
}

}  // namespace

std::optional<std::string> homeCityDisagreement(const platform::DriveMap& drives,
                                                const std::filesystem::path& folder,
                                                const rules::UserZone& zone,
                                                const std::filesystem::path& zoneinfo,
                                                std::time_t now) {
    if (!zone.clock) return std::nullopt;
    platform::PosixFiles files(drives, folder);
    rules::CityTable table;
    const auto read = rules::readCityFile(files, folderFile(files, rules::kCityFile), table);
    if (read != rules::CityFileRead::kWhole && read != rules::CityFileRead::kShort)
        return std::nullopt;
    const int home = table.slot(1);
    if (home < 1 || home > rules::kCities) return std::nullopt;
    const rules::CityRecord city = table.city(home);
    const long cityMinutes = recordMinutes(city, now);
    const long zoneMinutes = zone.clock->at(now).utcOffset / 60;
    if (cityMinutes == zoneMinutes) return std::nullopt;
    std::string line = "tlv: --world: the home city " + shownName(city) + " is at " +
                       offsetText(cityMinutes) + " now, this machine's zone (" + zone.shown +
                       ") at " + offsetText(zoneMinutes) + ": the other cities are out by the " +
                       "difference";
    const HomeCityOrigin origin = originOf(files, folder, home, city);
    std::string why;
    const auto homeZone =
        origin.zone.empty() ? std::nullopt : rules::readZone(zoneinfo, origin.zone, why);
    const std::string anotherCity =
        someCityAt(table, zoneMinutes, now)
            ? "a home city at this machine's clock, picked in the world clock's first slot (6 "
              "in the menu, then F7), puts them right"
            : "";
    if (!homeZone) {
        // Nothing says which zone the record was made for: the fact, and the one step there is.
        return line + (anotherCity.empty() ? "" : "; " + anotherCity);
    }
    const long homeZoneMinutes = homeZone->clock().at(now).utcOffset / 60;
    if (homeZoneMinutes == cityMinutes) {
        // The record is right: the machine keeps another zone's clock than the home city's.
        line += "; the record keeps " + origin.zone +
                "'s clock, this machine another: TZ=" + origin.zone;
        return line + (anotherCity.empty() ? " puts them right" : ", or " + anotherCity);
    }
    line += recordAdvice(origin, zoneinfo, homeZoneMinutes, now);
    if (homeZoneMinutes != zoneMinutes)
        line +=
            "; nor does this machine keep " + origin.zone + "'s clock: TZ=" + origin.zone + " does";
    return line;
}

}  // namespace cli
