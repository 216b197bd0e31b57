// The list of candidate cities (data/cities.txt), in the order the city file takes them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace rules {

struct ListedCity {
    std::string name;            // as the screens show it
    std::string zone;            // its tz zone: Europe/Dublin
    int line = 0;                // its line in the list
    bool capital = false;        // a capital left out is named to the user too
    bool inexpressible = false;  // the list knows the file cannot keep its zone today
};

// The list: a name, two blanks or more, a tz zone, and after two blanks or more the words
// "capital" and "inexpressible"; "#" starts a comment line. Lines that cannot be read are
// described in problems, one a line.
std::vector<ListedCity> readCityList(std::istream& in, std::vector<std::string>& problems);

// Another name of a city (data/aliases.txt): the name, the city's name in the file, and the
// zone the other name stands for.
struct CityAlias {
    std::string alias, city, zone;
    int line = 0;
};

// The aliases: three fields a line, apart by two blanks or more; "#" starts a comment line.
std::vector<CityAlias> readAliases(std::istream& in, std::vector<std::string>& problems);

}  // namespace rules
