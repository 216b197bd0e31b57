/*
 * Chooses the cities of the city file, numbers them, fills the world-clock slots and writes the
 * texts that go with the build. buildCityFile takes candidates in list order, gets each one's rule
 * from zoneRule, and then sorts by name: from there on a city's number is its position in
 * build.cities plus one, which the slots, the report and the zones file rely on. When it records
 * failures, the table and the slots stay unfilled, so a caller has to look at the failures first.
 * The report and the alias check read the zone rules again and therefore need the same input as
 * the build.
 */
#include "rules/tzdata/city_file_build.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

#include "platform/host_file.h"

namespace rules {

namespace fs = std::filesystem;

namespace {

// Cities the world clock's slots take after the home city, in this order: spread round the
// world from London eastwards and back.
const std::vector<std::string> kWellKnown = {
    "LONDON",       "NEW YORK",  "LOS ANGELES", "SAO PAULO", "PARIS",        "CAIRO",    "MOSCOW",
    "DUBAI",        "KARACHI",   "NEW DELHI",   "DHAKA",     "BANGKOK",      "BEIJING",  "TOKYO",
    "SYDNEY",       "AUCKLAND",  "HONOLULU",    "ANCHORAGE", "DENVER",       "CHICAGO",  "BERLIN",
    "JOHANNESBURG", "LAGOS",     "MEXICO CITY", "TORONTO",   "BUENOS AIRES", "ISTANBUL", "TEHRAN",
    "KABUL",        "KATHMANDU", "NAYPYIDAW",   "SINGAPORE", "SEOUL",        "ADELAIDE"};
// The home city when no city has the home zone.
const std::string kFallbackHome = "NEW YORK";

constexpr std::size_t kLongestName = 20;

std::string lineOf(const ListedCity& city, const std::string& why) {
    return "line " + std::to_string(city.line) + ": " + city.name + " (" + city.zone + "): " + why;
}

// What a city shows of its zone: the offset and, when it observes daylight time, the rule.
std::string ruleKey(const CityRecord& record) {
    // Two records with the same key show the same clock. Without daylight time the rule words are
    // left out, because they then have no effect on it.
    std::string key = std::to_string(record.offset());
    if (!record.observes()) return key;
    for (int w = 0; w < calendar::kRuleWords; ++w) key += "," + std::to_string(record.rule(w));
    return key;
}

// The offset is kept in hundredths: 550 reads "+5.50, no daylight time".
std::string ruleText(const CityRecord& record) {
    char text[48];
    std::snprintf(text, sizeof text, "%+.2f, %s", record.offset() / 100.0,
                  record.observes() ? "daylight time" : "no daylight time");
    return text;
}

// The zones of the tz database, as zone1970.tab lists them.
std::vector<std::string> zoneTable(const fs::path& zoneinfo) {
    std::istringstream in(platform::readTextTable(zoneinfo / "zone1970.tab"));
    std::vector<std::string> zones;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string codes, coordinates, name;
        // The fields are separated by tabs and the zone name is the third; whatever follows it on
        // the line is ignored.
        std::getline(fields, codes, '\t');
        std::getline(fields, coordinates, '\t');
        std::getline(fields, name, '\t');
        zones.push_back(name);
    }
    return zones;
}

// Fills the slots in passes of falling priority: the cities of the home zone, the well-known ones,
// then the rest by number. The cities have to be sorted already, since the results are their final
// numbers, and 0 stands for no city.
std::vector<int> slotsOf(const std::vector<ChosenCity>& cities, const std::string& homeZone) {
    auto numberOf = [&](const std::string& name) {
        for (std::size_t i = 0; i < cities.size(); ++i)
            if (cities[i].listed.name == name) return static_cast<int>(i + 1);
        return 0;
    };
    std::vector<int> slots;
    auto add = [&](int n) {
        // Skips a well-known name the file lacks (0) and a city that already has a slot, and
        // ignores further cities once the slots are full.
        if (n != 0 && slots.size() < rules::kSlots &&
            std::find(slots.begin(), slots.end(), n) == slots.end())
            slots.push_back(n);
    };
    // Several cities may share the home zone. They all come first, in name order, so slot 1 gets
    // the alphabetically first of them.
    for (std::size_t i = 0; i < cities.size(); ++i)
        if (cities[i].listed.zone == homeZone) add(static_cast<int>(i + 1));
    // Reached with no slot filled only when no city has the home zone; city 1 steps in if the
    // fallback is missing too.
    if (slots.empty()) add(numberOf(kFallbackHome) ? numberOf(kFallbackHome) : 1);
    for (const auto& name : kWellKnown) add(numberOf(name));
    // Tops up with the lowest free numbers, so with more cities than slots no slot is left empty
    // for the caller's loop.
    for (int n = 1; n <= static_cast<int>(cities.size()); ++n) add(n);
    return slots;
}

}  // namespace

CityFileBuild buildCityFile(const BuildInput& input) {
    CityFileBuild build;
    std::set<std::string> names;
    for (const ListedCity& listed : input.list) {
        std::string why;
        std::optional<ZoneRule> rule;
        // The tests that need no zone data come first, and zoneRule is asked only for a candidate
        // that passes them. Each branch that refuses sets the reason and leaves the rule empty,
        // which is what the check below goes by.
        if (listed.name.empty() || listed.name.size() > kLongestName)
            why = "a name of more than 20 characters";
        else if (names.count(listed.name) != 0)
            why = "a name another line has";
        else if (build.cities.size() == rules::kCities)
            why = "not taken: the file holds 250 cities";
        else
            rule = zoneRule(input.zoneinfo, listed.zone, input.years, why);
        // The loop runs on after the file is full, so that every remaining candidate gets its line
        // and a capital too far down the list is still noticed.
        if (!rule) {
            build.leftOut.push_back(lineOf(listed, why));
            // The "inexpressible" tag excuses a capital for whatever reason it was left out, not
            // only for its zone.
            if (listed.capital && !listed.inexpressible)
                build.failures.push_back("the capital " + lineOf(listed, why) +
                                         " (if the file cannot keep its zone, the list names it "
                                         "\"capital inexpressible\")");
            continue;
        }
        // Only a city that is taken claims its name: if the first line of a name fails on its
        // zone, a later line with that name can still be taken.
        names.insert(listed.name);
        rule->record.setName(listed.name);
        build.cities.push_back({listed, *rule});
    }
    if (build.cities.size() < rules::kCities)
        build.failures.push_back("only " + std::to_string(build.cities.size()) +
                                 " cities of the list can be taken; the file holds 250: add "
                                 "candidates at the end of the list");
    // From here the list's order survives only in listed.line. Names are unique by now, so the
    // order, and with it the numbering, depends on nothing else.
    std::sort(
        build.cities.begin(), build.cities.end(),
        [](const ChosenCity& a, const ChosenCity& b) { return a.listed.name < b.listed.name; });
    // Also guards the loop below, which reads a full set of cities: a shorter list has recorded a
    // failure by now.
    if (!build.failures.empty()) return build;

    // The table counts cities and slots from 1, the vectors from 0.
    for (int n = 1; n <= rules::kCities; ++n)
        build.table.setCity(n, build.cities[static_cast<std::size_t>(n - 1)].rule.record);
    build.slots = slotsOf(build.cities, input.homeZone);
    for (int i = 1; i <= rules::kSlots; ++i)
        build.table.setSlot(
            i, static_cast<std::int16_t>(build.slots[static_cast<std::size_t>(i - 1)]));
    return build;
}

// Cities left out come in the order of the list, those with a later start in order of name.
std::vector<std::string> consoleLines(const CityFileBuild& build) {
    std::vector<std::string> lines;
    for (const auto& line : build.leftOut) lines.push_back("left out: " + line);
    for (const auto& city : build.cities)
        if (city.rule.startsLater)
            lines.push_back("taken with its rule from " + utcText(city.rule.since) +
                            " on: " + lineOf(city.listed, ruleText(city.rule.record)));
    return lines;
}

// Works on a build with failures too: it then lists the cities taken so far, and the slots line
// stays empty.
std::string reportOf(const CityFileBuild& build, const BuildInput& input,
                     const std::string& listName) {
    std::ostringstream report;
    report << kCityFile << ": " << build.cities.size() << " cities of " << listName
           << ", each with its zone's rule from " << input.zoneinfo.string()
           << ", checked against it from the moment the rule governs to " << input.years.last()
           << "\n";
    for (std::size_t i = 0; i < build.cities.size(); ++i) {
        const auto& city = build.cities[i];
        char line[128];
        // The columns before the zone take 36 characters with a name of at most 20, which leaves
        // 91 for the zone; snprintf cuts a longer one instead of overrunning the buffer.
        std::snprintf(line, sizeof line, "%3zu %-20s %+6.2f %s %s", i + 1, city.listed.name.c_str(),
                      city.rule.record.offset() / 100.0,
                      city.rule.record.observes() ? "DST" : "   ", city.listed.zone.c_str());
        report << line;
        if (city.rule.startsLater) report << " from " << utcText(city.rule.since);
        report << "\n";
    }
    report << "slots:";
    for (int s : build.slots) report << " " << s;
    report << "\nnot in the file:\n";
    for (const auto& line : build.leftOut) report << "  " << line << "\n";

    // A zone counts as represented when some city has the same offset and rule, whichever zone
    // that city belongs to. Zones whose rule cannot be had are listed with the reason instead.
    std::set<std::string> carried;
    for (const auto& city : build.cities) carried.insert(ruleKey(city.rule.record));
    report << "zones no city represents:\n";
    for (const std::string& zone : zoneTable(input.zoneinfo)) {
        std::string why;
        const auto rule = zoneRule(input.zoneinfo, zone, input.years, why);
        if (!rule)
            report << "  " << zone << ": " << why << "\n";
        else if (carried.count(ruleKey(rule->record)) == 0)
            report << "  " << zone << ": no city has its offset (" << rule->record.offset() / 100.0
                   << ") and rule\n";
    }
    return report.str();
}

// An alias leads to a city's record, so its own zone has to give the same clock as that city. Each
// alias adds at most one line, and a bad one does not stop the rest.
std::vector<std::string> aliasFailures(const CityFileBuild& build, const BuildInput& input,
                                       const std::vector<CityAlias>& aliases) {
    std::vector<std::string> failures;
    for (const CityAlias& alias : aliases) {
        const std::string where = "alias line " + std::to_string(alias.line) + ": " + alias.alias;
        const auto city =
            std::find_if(build.cities.begin(), build.cities.end(),
                         [&](const ChosenCity& c) { return c.listed.name == alias.city; });
        if (city == build.cities.end()) {
            failures.push_back(where + ": the file has no city " + alias.city);
            continue;
        }
        std::string why;
        const auto rule = zoneRule(input.zoneinfo, alias.zone, input.years, why);
        if (!rule) {
            failures.push_back(where + " (" + alias.zone + "): " + why);
            continue;
        }
        // Compares only the bytes before the name: the city's record had its name filled in by the
        // build, while the one just made for the alias has not.
        if (!std::equal(rule->record.bytes.begin(),
                        rule->record.bytes.begin() + CityRecord::kNameAt,
                        city->rule.record.bytes.begin()))
            failures.push_back(where + " (" + alias.zone + ") keeps another clock than " +
                               alias.city + " (" + ruleText(city->rule.record) + ")");
    }
    return failures;
}

std::string zonesFileOf(const CityFileBuild& build) {
    std::ostringstream zones;
    zones << "# city number, tz zone, name: the cities of cityzone.db in the order of the list\n";
    std::vector<std::size_t> byLine(build.cities.size());
    for (std::size_t i = 0; i < byLine.size(); ++i) byLine[i] = i;
    std::sort(byLine.begin(), byLine.end(), [&](std::size_t a, std::size_t b) {
        return build.cities[a].listed.line < build.cities[b].listed.line;
    });
    for (std::size_t i : byLine)
        zones << i + 1 << '\t' << build.cities[i].listed.zone << '\t' << build.cities[i].listed.name
              << '\n';
    return zones.str();
}

}  // namespace rules
