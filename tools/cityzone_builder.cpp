// Builds the city file cityzone.db from a list of cities (data/cities.txt: a name and a tz zone
// a line) and the system's tz database (Debian's tzdata): each city gets its zone's current
// rule as the zone's POSIX TZ footer gives it, and is checked against the tz database itself
// (localtime_r under the zone's name) for the years 2026-2040. The cities are sorted by name;
// lines that cannot be taken (a zone this tz database lacks, a rule the file's format cannot
// keep, more than 250 cities) are reported with the reason, and so is every zone of the tz
// database whose offset and rule no city in the file carries.
//
//   cityzone_builder [--home ZONE] <zoneinfo folder> <city list> <output file> <report file>
//                    [zones file]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/daylight_saving.h"
#include "rules/city_file.h"
#include "rules/posix_tz.h"

namespace {

namespace fs = std::filesystem;
using calendar::CityRecord;
using calendar::DayNumber;
using rules::negativeDaylight;
using rules::parsePosix;
using rules::readFooter;
using rules::recordOf;

struct Zone {
    std::string name;   // Europe/Dublin
    int countries = 0;  // how many countries zone1970.tab lists for it
    int order = 0;      // its line in zone1970.tab
};

struct City {
    std::string name;
    std::string zone;
    CityRecord record;
    int countries = 0;
    int order = 0;
};

// Cities the world clock's slots take after the home city, in this order: spread round the
// world from London eastwards and back.
const std::vector<std::string> kWellKnown = {
    "LONDON",       "NEW YORK",  "LOS ANGELES", "SAO PAULO", "PARIS",        "CAIRO",    "MOSCOW",
    "DUBAI",        "KARACHI",   "NEW DELHI",   "DHAKA",     "BANGKOK",      "BEIJING",  "TOKYO",
    "SYDNEY",       "AUCKLAND",  "HONOLULU",    "ANCHORAGE", "DENVER",       "CHICAGO",  "BERLIN",
    "JOHANNESBURG", "LAGOS",     "MEXICO CITY", "TORONTO",   "BUENOS AIRES", "ISTANBUL", "TEHRAN",
    "KABUL",        "KATHMANDU", "NAYPYIDAW",   "SINGAPORE", "SEOUL",        "ADELAIDE"};

DayNumber dayNumberOfUtc(time_t t) {
    tm utc{};
    gmtime_r(&t, &utc);
    return calendar::dayNumberOf(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                                 utc.tm_min, utc.tm_sec);
}

// Whether the record gives the zone's own local time and daylight flag over 2026-2040: at every
// change moment the rule gives (a minute before and after) and every two days at noon UTC. A
// zone with negative daylight time calls its winter daylight time; the record calls its summer so.
bool agreesWithTzDatabase(const std::string& zone, const CityRecord& record, bool inverted,
                          std::string& why) {
    setenv("TZ", (":" + zone).c_str(), 1);
    tzset();
    std::vector<time_t> instants;
    for (int year = 2026; year <= 2040; ++year) {
        tm jan{};
        jan.tm_year = year - 1900;
        jan.tm_mday = 1;
        const time_t start = timegm(&jan);
        for (int day = 1; day < 365; day += 2) instants.push_back(start + day * 86400 + 43200);
        if (record.observes()) {
            const auto changes = calendar::changeMoments(record, year);
            const DayNumber offset = calendar::offsetAsDayNumber(record.offset());
            for (DayNumber utc :
                 {changes.begin - offset, changes.end - offset - calendar::kOneHour}) {
                const DayNumber fromEpoch = utc - calendar::dayNumberOf(1970, 1, 1);
                const time_t at = static_cast<time_t>(fromEpoch * 86400 / calendar::kOneDay);
                instants.push_back(at - 60);
                instants.push_back(at + 60);
            }
        }
    }
    for (time_t at : instants) {
        tm local{};
        localtime_r(&at, &local);
        DayNumber ours = 0;
        const int code = calendar::TZENDDST(record, dayNumberOfUtc(at), ours);
        const DayNumber theirs =
            calendar::dayNumberOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                  local.tm_hour, local.tm_min, local.tm_sec);
        const bool daylight = (code == calendar::kDaylightTime) != inverted;
        if (daylight != (local.tm_isdst > 0) || std::llabs(ours - theirs) > 700) {
            char when[32];
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
            why = std::string("changes its clock where its rule says nothing (") + when +
                  "), as a lunar calendar or a decree does";
            return false;
        }
    }
    return true;
}

std::vector<Zone> readZoneTable(const fs::path& zoneinfo) {
    std::ifstream in(zoneinfo / "zone1970.tab");
    std::vector<Zone> zones;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string codes, coordinates, name;
        std::getline(fields, codes, '\t');
        std::getline(fields, coordinates, '\t');
        std::getline(fields, name, '\t');
        zones.push_back({name, static_cast<int>(std::count(codes.begin(), codes.end(), ',')) + 1,
                         static_cast<int>(zones.size())});
    }
    return zones;
}

struct ListedCity {
    std::string name, zone;
    int line = 0;
};

// The list: a name, two blanks or more, a tz zone; "#" starts a comment line.
std::vector<ListedCity> readCityList(const fs::path& file, std::ostringstream& problems) {
    std::ifstream in(file);
    std::vector<ListedCity> cities;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const auto gap = line.find("  ");
        const auto zoneAt = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
        if (zoneAt == std::string::npos) {
            problems << "  line " << number << ": no name and zone: " << line << "\n";
            continue;
        }
        std::string zone = line.substr(zoneAt);
        zone.erase(zone.find_last_not_of(" \t\r") + 1);
        cities.push_back({line.substr(0, gap), zone, number});
    }
    return cities;
}

// The record of a zone from its footer, checked against the tz database; the reason if none.
std::optional<CityRecord> zoneRecord(const fs::path& zoneinfo, const std::string& zone,
                                     std::string& why) {
    std::error_code error;
    if (!fs::is_regular_file(zoneinfo / zone, error)) {
        why = "the zone " + zone + " is not in this tz database (an older tzdata?)";
        return std::nullopt;
    }
    const auto posix = parsePosix(readFooter(zoneinfo / zone), why);
    std::optional<CityRecord> record;
    if (posix) record = recordOf(*posix, why);
    if (record && !agreesWithTzDatabase(zone, *record, negativeDaylight(*posix), why))
        record.reset();
    return record;
}

// What a city shows of its zone: the offset and, when it observes daylight time, the rule.
std::string ruleKey(const CityRecord& record) {
    std::string key = std::to_string(record.offset());
    if (!record.observes()) return key;
    for (int w = 0; w < 10; ++w) key += "," + std::to_string(record.rule(w));
    return key;
}

std::string localZone() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) return tz[0] == ':' ? tz + 1 : tz;
    std::error_code error;
    const fs::path target = fs::read_symlink("/etc/localtime", error);
    if (!error) {
        const std::string s = target.string();
        const auto at = s.find("zoneinfo/");
        if (at != std::string::npos) return s.substr(at + 9);
    }
    std::ifstream in("/etc/timezone");
    std::string zone;
    std::getline(in, zone);
    return zone;
}

}  // namespace

int main(int argc, char** argv) {
    // --home ZONE fixes the home city (slot 1) to the city of that zone; without it the home is
    // the zone of the machine that builds the file (TZ, else /etc/localtime).
    std::string home;
    if (argc >= 3 && std::string_view(argv[1]) == "--home") {
        home = argv[2];
        argc -= 2;
        argv += 2;
    } else {
        home = localZone();  // before TZ is changed for the checks
    }
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr,
                     "usage: cityzone_builder [--home ZONE] <zoneinfo folder> <city list> "
                     "<output file> <report file> [zones file]\n");
        return 2;
    }
    const fs::path zoneinfo = argv[1];
    const fs::path list = argv[2];
    std::ostringstream report, leftOut;
    std::vector<City> cities;
    std::set<std::string> names;
    for (const ListedCity& listed : readCityList(list, leftOut)) {
        std::string why;
        std::optional<CityRecord> record;
        if (listed.name.size() > 20 || listed.name.empty())
            why = "a name of more than 20 characters";
        else if (names.count(listed.name) != 0)
            why = "a name another line has";
        else if (cities.size() == rules::kCities)
            why = "not taken: the file holds 250 cities";
        else
            record = zoneRecord(zoneinfo, listed.zone, why);
        if (!record) {
            leftOut << "  line " << listed.line << ": " << listed.name << " (" << listed.zone
                    << "): " << why << "\n";
            continue;
        }
        names.insert(listed.name);
        record->setName(listed.name);
        cities.push_back({listed.name, listed.zone, *record, 0, listed.line});
    }
    if (cities.empty()) {
        std::fprintf(stderr, "cityzone_builder: no cities from %s\n", list.c_str());
        return 1;
    }
    // Every zone of today's tz database whose offset and rule no city carries, and why.
    std::set<std::string> carried;
    for (const City& city : cities) carried.insert(ruleKey(city.record));
    std::ostringstream unrepresented;
    for (const Zone& zone : readZoneTable(zoneinfo)) {
        std::string why;
        const auto record = zoneRecord(zoneinfo, zone.name, why);
        if (!record)
            unrepresented << "  " << zone.name << ": " << why << "\n";
        else if (carried.count(ruleKey(*record)) == 0)
            unrepresented << "  " << zone.name << ": no city has its offset ("
                          << record->offset() / 100.0 << ") and rule\n";
    }
    std::sort(cities.begin(), cities.end(),
              [](const City& a, const City& b) { return a.name < b.name; });

    rules::CityTable table;
    for (int n = 1; n <= rules::kCities; ++n) {
        CityRecord empty;
        empty.setName("");
        rules::setDefaultRule(empty);
        empty.setObserve('N');
        table.setCity(n, n <= static_cast<int>(cities.size())
                             ? cities[static_cast<std::size_t>(n - 1)].record
                             : empty);
    }
    auto numberOf = [&](const std::string& name) {
        for (std::size_t i = 0; i < cities.size(); ++i)
            if (cities[i].name == name) return static_cast<int>(i + 1);
        return 0;
    };
    std::vector<int> slots;
    for (std::size_t i = 0; i < cities.size(); ++i)
        if (cities[i].zone == home) slots.push_back(static_cast<int>(i + 1));
    if (slots.empty()) slots.push_back(numberOf("NEW YORK") ? numberOf("NEW YORK") : 1);
    for (const auto& name : kWellKnown) {
        const int n = numberOf(name);
        if (n != 0 && std::find(slots.begin(), slots.end(), n) == slots.end() &&
            slots.size() < rules::kSlots)
            slots.push_back(n);
    }
    for (int n = 1; slots.size() < rules::kSlots && n <= static_cast<int>(cities.size()); ++n)
        if (std::find(slots.begin(), slots.end(), n) == slots.end()) slots.push_back(n);
    for (int i = 1; i <= rules::kSlots; ++i)
        table.setSlot(i, static_cast<std::int16_t>(slots[static_cast<std::size_t>(i - 1)]));

    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(table.bytes.data()), rules::kCityFileSize);
    if (!out) {
        std::fprintf(stderr, "cityzone_builder: cannot write %s\n", argv[3]);
        return 1;
    }
    report << "cityzone.db: " << cities.size() << " cities of " << list.string() << ", each with "
           << "its zone's rule from " << zoneinfo.string()
           << " and checked against it for 2026-2040\n";
    for (std::size_t i = 0; i < cities.size(); ++i) {
        const auto& c = cities[i];
        char line[96];
        std::snprintf(line, sizeof line, "%3zu %-20s %+6.2f %s %s\n", i + 1, c.name.c_str(),
                      c.record.offset() / 100.0, c.record.observes() ? "DST" : "   ",
                      c.zone.c_str());
        report << line;
    }
    report << "slots:";
    for (int s : slots) report << " " << s;
    report << "\nnot in the file:\n" << leftOut.str();
    report << "zones no city represents:\n" << unrepresented.str();
    std::ofstream(argv[4]) << report.str();
    // Which tz zone each city number stands for: how `tlv --home` finds the user's own city.
    if (argc == 6) {
        std::ofstream zones(argv[5], std::ios::trunc);
        zones
            << "# city number, tz zone, name: the cities of cityzone.db in the order of the list\n";
        std::vector<std::size_t> byLine(cities.size());
        for (std::size_t i = 0; i < cities.size(); ++i) byLine[i] = i;
        std::sort(byLine.begin(), byLine.end(),
                  [&](std::size_t a, std::size_t b) { return cities[a].order < cities[b].order; });
        for (std::size_t i : byLine)
            zones << i + 1 << '\t' << cities[i].zone << '\t' << cities[i].name << '\n';
    }
    return 0;
}
