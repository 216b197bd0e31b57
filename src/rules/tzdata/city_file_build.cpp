/*
 * Turns a priority-ordered list of candidate cities into a fixed-size city table, and writes the
 * texts that describe the result. buildCityFile does the choosing: it gets each candidate's record
 * from zoneRule, sorts the accepted cities by name, tests the aliases against them, fills the
 * places left over with blank records and sets the slots. A city's number is its position in that
 * sorted list plus one, and the slots, the report and the zones file all count by it. The texts
 * are made from the finished CityFileBuild; reportOf also goes back to the tz database for zones
 * whose clock no city carries.
 */
#include "rules/tzdata/city_file_build.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

#include "platform/posix/host_file.h"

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

// Counted in bytes, as std::string counts, so a letter that takes two bytes in UTF-8 uses up two
// of the 20.
constexpr std::size_t kLongestName = 20;

std::string lineOf(const ListedCity& city, const std::string& why) {
    return "line " + std::to_string(city.line) + ": " + city.name + " (" + city.zone + "): " + why;
}

// The record holds hundredths: 550 gives "+5.50" and -350 gives "-3.50". The sign is written for
// zero too, "+0.00".
std::string offsetText(const CityRecord& record) {
    char text[16];
    std::snprintf(text, sizeof text, "%+.2f", record.offset() / 100.0);
    return text;
}

// What a city shows of its zone: the offset and, when it observes daylight time, the rule.
std::string ruleKey(const CityRecord& record) {
    std::string key = std::to_string(record.offset());
    // Without daylight time the rule words stay out of the key, so two such records with one
    // offset match whatever words they hold. sameClock is stricter and compares those words as
    // well.
    if (!record.observes()) return key;
    for (int w = 0; w < calendar::kRuleWords; ++w) key += "," + std::to_string(record.rule(w));
    return key;
}

std::string ruleText(const CityRecord& record) {
    return offsetText(record) + ", " + (record.observes() ? "daylight time" : "no daylight time");
}

// The offset, the rule words and the observe flag: what a zone decides of a record.
bool sameClock(const CityRecord& a, const CityRecord& b) {
    // Compares the bytes ahead of the name, so this holds only while the clock fields lie before
    // kNameAt in the record. The names themselves may differ, as they do for an alias and its
    // city.
    return std::equal(a.bytes.begin(), a.bytes.begin() + CityRecord::kNameAt, b.bytes.begin());
}

// The reason an alias cannot go with the file, or "" when it can: its city must be in the file
// and its zone keep that city's clock.
std::string aliasProblem(const CityAlias& alias, const std::vector<ChosenCity>& cities,
                         const BuildInput& input) {
    // The search is over the cities already taken, not the candidate list, so it makes sense only
    // after the choice is finished. The name must match exactly, case included.
    const auto city = std::find_if(cities.begin(), cities.end(), [&](const ChosenCity& c) {
        return c.listed.name == alias.city;
    });
    if (city == cities.end()) return "the file has no city " + alias.city;
    std::string why;
    // The alias's zone goes through zoneRule with the same years as the cities did, so the two
    // records compared below were derived in the same way.
    const auto rule = zoneRule(input.zoneinfo, alias.zone, input.years, why);
    if (!rule) return why;
    if (!sameClock(rule->record, city->rule.record))
        return "keeps another clock (" + ruleText(rule->record) + ") than " + alias.city + " (" +
               ruleText(city->rule.record) + ")";
    return "";
}

// A record for a place the list could not fill: no name, no offset, the default rule and no
// daylight time, as the city screen shows a city to be made.
CityRecord emptyPlace() {
    // The offset is not set here: it stays as a fresh CityRecord has it.
    CityRecord record;
    for (int w = 0; w < calendar::kRuleWords; ++w)
        record.setRule(w, calendar::kDefaultRule.words[w]);
    record.setObserve('N');
    record.setName("");
    return record;
}

// The zones of the tz database, as zone1970.tab lists them.
std::vector<std::string> zoneTable(const fs::path& zoneinfo) {
    std::istringstream in(platform::readTextTable(zoneinfo / "zone1970.tab"));
    std::vector<std::string> zones;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string codes, coordinates, name;
        // The first two columns are read only to get past them to the zone name; a comments column
        // after the name is left unread.
        std::getline(fields, codes, '\t');
        std::getline(fields, coordinates, '\t');
        std::getline(fields, name, '\t');
        zones.push_back(name);
    }
    return zones;
}

// Gives the city numbers for the slots, the most wanted first. The order of the add calls below is
// the order of preference, and cities must already be in its final order, since a number is an
// index plus one.
std::vector<int> slotsOf(const std::vector<ChosenCity>& cities, const std::string& homeZone) {
    auto numberOf = [&](const std::string& name) {
        for (std::size_t i = 0; i < cities.size(); ++i)
            if (cities[i].listed.name == name) return static_cast<int>(i + 1);
        // City numbers start at 1, so 0 is free to mean that the file has no such city; add
        // ignores it.
        return 0;
    };
    std::vector<int> slots;
    // Drops 0, a number already taken and whatever comes once the slots are full, so the steps
    // below can offer cities without checking first.
    auto add = [&](int n) {
        if (n != 0 && slots.size() < rules::kSlots &&
            std::find(slots.begin(), slots.end(), n) == slots.end())
            slots.push_back(n);
    };
    // Every city of the home zone comes before the well-known ones, in name order: if cities 40
    // and 95 both have it, they take slots 1 and 2.
    for (std::size_t i = 0; i < cities.size(); ++i)
        if (cities[i].listed.zone == homeZone) add(static_cast<int>(i + 1));
    // City 1 is the last resort when the fallback city was not taken either. It exists, because
    // buildCityFile returns before this call when no city was taken.
    if (slots.empty()) add(numberOf(kFallbackHome) ? numberOf(kFallbackHome) : 1);
    for (const auto& name : kWellKnown) add(numberOf(name));
    // Then every place in turn, the empty ones too when the file has fewer than 21 cities.
    for (int n = 1; n <= rules::kCities; ++n) add(n);
    // The list is full here, since the last loop offers more places than there are slots.
    // buildCityFile depends on that when it indexes one entry for each slot.
    return slots;
}

}  // namespace

CityFileBuild buildCityFile(const BuildInput& input) {
    CityFileBuild build;
    std::set<std::string> names;
    // Candidates are met in priority order and the first to fit wins. The checks on the name and
    // on free places come before zoneRule, so once the file is full the remaining candidates are
    // left out without their zones being read.
    for (const ListedCity& listed : input.list) {
        std::string why;
        std::optional<ZoneRule> rule;
        if (listed.name.empty() || listed.name.size() > kLongestName)
            why = "a name of more than 20 characters";
        else if (names.count(listed.name) != 0)
            why = "a name another line has";
        else if (build.cities.size() == rules::kCities)
            why = "not taken: the file holds 250 cities";
        else
            rule = zoneRule(input.zoneinfo, listed.zone, input.years, why);
        // No rule means either that a check above refused the candidate or that zoneRule did; why
        // holds the reason in both cases.
        if (!rule) {
            build.leftOut.push_back({listed, why});
            continue;
        }
        // A name is reserved only once its city is taken. If the first PARIS line fails on its
        // zone, a later PARIS line can still get in.
        names.insert(listed.name);
        // zoneRule was given only the zone, so the name is put into the record here.
        rule->record.setName(listed.name);
        build.cities.push_back({listed, *rule});
    }
    // Returns before the aliases, table and slots are made: slotsOf needs at least one city. A
    // caller must look at failures before it uses the table.
    if (build.cities.empty()) {
        build.failures.push_back("no city of the list is in " + input.zoneinfo.string() +
                                 ": no tz database there");
        return build;
    }
    // Sorting has to wait until the choice is done: list order decides who gets in, name order
    // decides the numbers. Names are unique by now, so no two cities tie.
    std::sort(
        build.cities.begin(), build.cities.end(),
        [](const ChosenCity& a, const ChosenCity& b) { return a.listed.name < b.listed.name; });
    for (const CityAlias& alias : input.aliases) {
        const std::string why = aliasProblem(alias, build.cities, input);
        if (why.empty())
            build.aliases.push_back(alias);
        else
            build.aliasesLeftOut.push_back({alias, why});
    }

    const int taken = static_cast<int>(build.cities.size());
    // With 247 cities taken, 3 places stay empty, and the loop below gives numbers 248 to 250 a
    // blank record.
    build.emptyPlaces = rules::kCities - taken;
    for (int n = 1; n <= rules::kCities; ++n)
        build.table.setCity(n, n <= taken
                                   ? build.cities[static_cast<std::size_t>(n - 1)].rule.record
                                   : emptyPlace());
    build.slots = slotsOf(build.cities, input.homeZone);
    // Slots count from 1 in the table and from 0 in the vector.
    for (int i = 1; i <= rules::kSlots; ++i)
        build.table.setSlot(
            i, static_cast<std::int16_t>(build.slots[static_cast<std::size_t>(i - 1)]));
    return build;
}

namespace {

std::string emptyPlacesText(int places) {
    return std::to_string(places) +
           " places of the file left empty: the list has too few cities this tz database gives";
}

}  // namespace

std::vector<std::string> shortcomings(const CityFileBuild& build) {
    std::vector<std::string> lines;
    // A capital counts whatever kept it out, a repeated name or a full file as much as its zone.
    for (const auto& out : build.leftOut)
        if (out.listed.capital && !out.listed.inexpressible)
            lines.push_back("the capital " + lineOf(out.listed, out.why));
    if (build.emptyPlaces > 0) lines.push_back(emptyPlacesText(build.emptyPlaces));
    return lines;
}

std::vector<std::string> consoleLines(const CityFileBuild& build) {
    std::vector<std::string> lines;
    for (const auto& out : build.leftOut)
        lines.push_back(std::string("left out: ") + (out.listed.capital ? "the capital " : "") +
                        lineOf(out.listed, out.why));
    for (const auto& out : build.aliasesLeftOut)
        lines.push_back("alias left out: line " + std::to_string(out.alias.line) + ": " +
                        out.alias.alias + " for " + out.alias.city + " (" + out.alias.zone +
                        "): " + out.why);
    // These cities are in the file; the line only says from which moment the record's rule holds.
    for (const auto& city : build.cities)
        if (city.rule.startsLater)
            lines.push_back("taken with its rule from " + utcText(city.rule.since) +
                            " on: " + lineOf(city.listed, ruleText(city.rule.record)));
    if (build.emptyPlaces > 0)
        lines.push_back(emptyPlacesText(build.emptyPlaces) +
                        " (add candidates at the end of the list)");
    return lines;
}

namespace {

// One report line: its kind, then its fields, apart by tabs.
std::string recordLine(std::initializer_list<std::string> fields) {
    std::string line;
    // A tab goes in once the line has text, so the first field must not be empty. Later empty
    // fields keep their tab, and the columns stay in place.
    for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
    return line + "\n";
}

}  // namespace

std::string reportOf(const CityFileBuild& build, const BuildInput& input) {
    std::string report = recordLine({"release", input.release.empty() ? "unknown" : input.release,
                                     input.zoneinfo.string(), std::to_string(input.years.first),
                                     std::to_string(input.years.last())});
    for (std::size_t i = 0; i < build.cities.size(); ++i) {
        const auto& city = build.cities[i];
        const CityRecord& record = city.rule.record;
        report += recordLine({"city", std::to_string(i + 1), city.listed.name, offsetText(record),
                              record.observes() ? "DST" : "-", city.listed.zone,
                              city.rule.startsLater ? utcText(city.rule.since) : ""});
    }
    // With 3 empty places this runs from 248 to 250; with none it starts at 251 and writes
    // nothing.
    for (int n = rules::kCities - build.emptyPlaces + 1; n <= rules::kCities; ++n)
        report += recordLine({"empty", std::to_string(n)});
    std::string slots = "slots";
    for (int s : build.slots) slots += "\t" + std::to_string(s);
    report += slots + "\n";
    for (const auto& out : build.leftOut)
        report += recordLine({"left out", std::to_string(out.listed.line), out.listed.name,
                              out.listed.zone, out.listed.capital ? "capital" : "", out.why});
    for (const auto& out : build.aliasesLeftOut)
        report += recordLine({"alias left out", std::to_string(out.alias.line), out.alias.alias,
                              out.alias.city, out.alias.zone, out.why});

    // The clocks the file offers, without regard to city names: a zone whose key is in here needs
    // no line, since some city already shows its time.
    std::set<std::string> carried;
    for (const auto& city : build.cities) carried.insert(ruleKey(city.rule.record));
    // Each zone of the table is worked out afresh here, which makes this the costly part of the
    // report.
    for (const std::string& zone : zoneTable(input.zoneinfo)) {
        std::string why;
        const auto rule = zoneRule(input.zoneinfo, zone, input.years, why);
        if (!rule)
            report += recordLine({"no city", zone, why});
        else if (carried.count(ruleKey(rule->record)) == 0)
            report += recordLine(
                {"no city", zone, "no city has its clock (" + ruleText(rule->record) + ")"});
    }
    return report;
}

namespace {

// The notes of a zones file: "#" lines, so that its readers skip them.
constexpr std::string_view kReleaseNote = "# tz release\t";
// Both prefixes end in the tab before the first field, so cutting the prefix off leaves the reader
// at the value.
constexpr std::string_view kCapitalNote = "# capital left out\t";

}  // namespace

std::string zonesFileOf(const CityFileBuild& build, const BuildInput& input) {
    std::ostringstream zones;
    zones << "# city number, tz zone, name: the cities of cityzone.db in the order of the list\n";
    if (!input.release.empty()) zones << kReleaseNote << input.release << '\n';
    // Capitals marked inexpressible are noted here too, unlike in shortcomings, and the mark
    // itself is not written.
    for (const auto& out : build.leftOut)
        if (out.listed.capital)
            zones << kCapitalNote << out.listed.zone << '\t' << out.listed.name << '\t' << out.why
                  << '\n';
    // Sorts indexes instead of the cities, because the number written is the index plus one and
    // must survive the change to list order. A city at index 120 is written as 121 even when its
    // line comes first.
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

ZonesFileNotes zonesFileNotes(const std::string& zonesFile) {
    ZonesFileNotes notes;
    std::istringstream in(zonesFile);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(kReleaseNote)) {
            notes.release = line.substr(kReleaseNote.size());
        } else if (line.starts_with(kCapitalNote)) {
            // Only zone, name and reason come back from a note; the list line stays 0. The reason
            // is read to the end of the line, and a note that lacks a field or has an empty reason
            // is dropped.
            std::istringstream fields(line.substr(kCapitalNote.size()));
            LeftOutCity out;
            out.listed.capital = true;
            if (std::getline(fields, out.listed.zone, '\t') &&
                std::getline(fields, out.listed.name, '\t') && std::getline(fields, out.why))
                notes.capitalsOut.push_back(out);
        }
    }
    return notes;
}

// Two blanks part the fields because readAliases splits at two or more, which lets a name such as
// "NEW YORK" keep its single blank.
std::string aliasesFileOf(const CityFileBuild& build) {
    std::string text = "# The other names of the cities that went with this city file\n";
    for (const CityAlias& alias : build.aliases)
        text += alias.alias + "  " + alias.city + "  " + alias.zone + "\n";
    return text;
}

}  // namespace rules
