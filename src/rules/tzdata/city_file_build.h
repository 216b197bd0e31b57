// The choice of the city file's 250 cities from the candidate list, and its 21 world-clock slots.
// Whatever a tz release does to a zone, the file is made: a city or an alias that no longer keeps
// the clock it names is left out and said, and only a tz database that is none fails the build.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "rules/city_file.h"
#include "rules/tzdata/city_list.h"
#include "rules/tzdata/zone_rule.h"

namespace rules {

struct BuildInput {
    std::filesystem::path zoneinfo;  // the tz database folder
    std::string release;             // its release ("2026f"), or empty when it names none
    std::vector<ListedCity> list;    // the candidates in priority order
    std::vector<CityAlias> aliases;  // the cities' other names, each checked against the file
    std::string homeZone;            // slot 1 takes the city of this zone
    CheckedYears years;
};

struct ChosenCity {
    ListedCity listed;
    ZoneRule rule;
};

// A candidate the file does not take, and why.
struct LeftOutCity {
    ListedCity listed;
    std::string why;
};

// Another name the program does not take, and why.
struct LeftOutAlias {
    CityAlias alias;
    std::string why;
};

struct CityFileBuild {
    std::vector<ChosenCity> cities;  // by name: city 1 first
    int emptyPlaces = 0;             // the file's places after them, left for the user's cities
    std::vector<int> slots;          // the 21 world-clock slots' city numbers
    std::vector<LeftOutCity> leftOut;
    std::vector<CityAlias> aliases;  // the other names that go with the file
    std::vector<LeftOutAlias> aliasesLeftOut;
    std::vector<std::string> failures;  // what keeps the file from being made
    rules::CityTable table;             // the file, when there are no failures
};

// Takes the first 250 candidates the file can keep, and the aliases that name a city of the file
// whose clock their zone keeps. Only a folder that gives none of the candidates (no tz database)
// keeps the file from being made; a list too short for 250 leaves the last places empty.
CityFileBuild buildCityFile(const BuildInput& input);

// What makes the file poorer than the list means it to be, a line each: a capital left out that
// the list does not mark inexpressible, and places left empty. None keeps the file from being
// made; a new home takes the shipped file rather than one built with any.
std::vector<std::string> shortcomings(const CityFileBuild& build);

// The build's console lines: every city and alias left out, every city whose rule starts later,
// and the places left empty.
std::vector<std::string> consoleLines(const CityFileBuild& build);

// The report (build/cityzone.report), for programs to read: a line a record, its kind first and
// its fields apart by tabs, the release first:
//   release  <release or "unknown">  <tz folder>  <first year checked>  <last year checked>
//   city  <number>  <name>  <offset>  <"DST" or "-">  <zone>  <moment its rule starts, or "">
//   empty  <number>
//   slots  <21 city numbers>
//   left out  <list line>  <name>  <zone>  <"capital" or "">  <why>
//   alias left out  <alias line>  <alias>  <city>  <zone>  <why>
//   no city  <zone>  <why>      (a zone of the tz database whose clock no city keeps)
std::string reportOf(const CityFileBuild& build, const BuildInput& input);

// Which tz zone each city number stands for (cityzone.zones), in the order of the list, after
// notes on "#" lines that the zone readers skip: the release, and each capital left out.
std::string zonesFileOf(const CityFileBuild& build, const BuildInput& input);

// The aliases that go with the file, as data/aliases.txt writes them.
std::string aliasesFileOf(const CityFileBuild& build);

// What the notes of a zones file say.
struct ZonesFileNotes {
    std::string release;                   // empty when it names none
    std::vector<LeftOutCity> capitalsOut;  // name, zone and why of each capital left out
};
ZonesFileNotes zonesFileNotes(const std::string& zonesFile);

}  // namespace rules
