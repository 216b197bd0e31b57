// City names as people write them: the names of the options --changes and --set-rule are
// matched to the city file's whatever their case, accents, apostrophes and blanks, and a
// unique start of a name is enough.
#pragma once

#include <string>
#include <string_view>

#include "cli/city_aliases.h"
#include "rules/city_file.h"

namespace cli {

// The name folded for comparing: capitals, accents taken off (É is E, ß is SS), typographic
// apostrophes as ', blanks run together and trimmed. UTF-8 in, ASCII out where it can be.
std::string foldedName(std::string_view utf8);

// A city's name as the screens show it, in UTF-8, without its trailing blanks.
std::string shownName(const rules::CityRecord& city);

struct CityFound {
    int number = 0;     // 1-250, or 0
    std::string error;  // why not, when number is 0: unknown, or which cities a start fits
};

// The city a name means: the one whose folded name is the folded name, else the city another
// name of which it is, else the only one whose folded name starts with it.
CityFound findCity(const rules::CityTable& table, std::string_view wanted,
                   const std::vector<Alias>& aliases = cityAliases());

}  // namespace cli
