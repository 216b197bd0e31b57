// The choice of the city file's 250 cities from the candidate list, and its 21 world-clock slots.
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
    std::vector<ListedCity> list;    // the candidates in priority order
    std::string homeZone;            // slot 1 takes the city of this zone
    CheckedYears years;
};

struct ChosenCity {
    ListedCity listed;
    ZoneRule rule;
};

struct CityFileBuild {
    std::vector<ChosenCity> cities;     // by name: city 1 first
    std::vector<int> slots;             // the 21 world-clock slots' city numbers
    std::vector<std::string> leftOut;   // a line for each candidate not taken, with the reason
    std::vector<std::string> failures;  // what keeps the file from being made
    rules::CityTable table;             // the file, when there are no failures
};

// Takes the first 250 candidates the file can keep. A capital left out, unless the list names
// it inexpressible, and a list with fewer than 250 cities to take, are failures.
CityFileBuild buildCityFile(const BuildInput& input);

// The build's console lines: every city left out and every city whose rule starts later.
std::vector<std::string> consoleLines(const CityFileBuild& build);

// The report (build/cityzone.report): the cities with their offsets, rules and zones, the slots,
// the lines left out, and every zone of the tz database whose rule no city carries.
std::string reportOf(const CityFileBuild& build, const BuildInput& input,
                     const std::string& listName);

// What keeps the aliases from going with the file: an alias whose city the file lacks, or
// whose zone gives another offset or rule than the city's record.
std::vector<std::string> aliasFailures(const CityFileBuild& build, const BuildInput& input,
                                       const std::vector<CityAlias>& aliases);

// Which tz zone each city number stands for (cityzone.zones), in the order of the list.
std::string zonesFileOf(const CityFileBuild& build);

}  // namespace rules
