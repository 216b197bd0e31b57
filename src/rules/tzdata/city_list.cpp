/*
 * Reads the candidate list and the alias list, one entry a line, both split by fieldsOf. A line
 * that does not fit is skipped and described in problems with its number, and reading goes on, so
 * one run shows all bad lines; the caller has to check problems, since the returned list is then
 * incomplete.
 */
#include "rules/tzdata/city_list.h"

#include <istream>
#include <sstream>

namespace rules {

namespace {

// The fields of a line, apart by two blanks or more (a name holds single blanks).
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        // "NEW YORK  America/New_York  capital" gives three fields. A longer run of blanks is
        // still one gap, but a tab does not separate fields.
        const std::size_t gap = line.find("  ", at);
        fields.push_back(line.substr(at, gap == std::string::npos ? gap : gap - at));
        if (gap == std::string::npos) break;
        at = line.find_first_not_of(' ', gap);
    }
    return fields;
}

}  // namespace

std::vector<ListedCity> readCityList(std::istream& in, std::vector<std::string>& problems) {
    std::vector<ListedCity> cities;
    std::string line;
    // Blank lines and comments count too, so the number matches the line in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        // Also drops the carriage return of a DOS line end. On a line of blanks alone the search
        // gives npos, npos + 1 wraps to 0, and the whole line is erased.
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> fields = fieldsOf(line);
        if (fields.size() < 2 || fields.size() > 3) {
            problems.push_back("line " + std::to_string(number) +
                               ": not a name, a zone and tags: " + line);
            continue;
        }
        ListedCity city{fields[0], fields[1], number};
        // Both tags share the third field, one blank apart; two blanks between them would make a
        // fourth field, which is refused above.
        std::istringstream tags(fields.size() == 3 ? fields[2] : "");
        bool known = true;
        for (std::string tag; tags >> tag;) {
            if (tag == "capital")
                city.capital = true;
            else if (tag == "inexpressible")
                city.inexpressible = true;
            else
                known = false;
        }
        // "inexpressible" only has an effect on a capital in buildCityFile, so alone it is
        // reported rather than silently ignored.
        if (!known || (city.inexpressible && !city.capital)) {
            problems.push_back("line " + std::to_string(number) +
                               ": tags other than \"capital\" "
                               "or \"capital inexpressible\": " +
                               line);
            continue;
        }
        cities.push_back(city);
    }
    return cities;
}

// Unlike a city line, an alias has no optional field: all three must be there, in the order alias,
// city, zone. Whether the city exists is left to aliasFailures.
std::vector<CityAlias> readAliases(std::istream& in, std::vector<std::string>& problems) {
    std::vector<CityAlias> aliases;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> fields = fieldsOf(line);
        if (fields.size() != 3) {
            problems.push_back("line " + std::to_string(number) +
                               ": not another name, a city and a zone: " + line);
            continue;
        }
        aliases.push_back({fields[0], fields[1], fields[2], number});
    }
    return aliases;
}

}  // namespace rules
