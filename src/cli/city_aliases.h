// The other names people give the cities (Delhi, Kiev, Saint Petersburg), from data/aliases.txt
// as the build checked it against the city file.
#pragma once

#include <string>
#include <vector>

namespace cli {

struct Alias {
    std::string alias, city;  // both as the file writes names: capitals
};

const std::vector<Alias>& cityAliases();

}  // namespace cli
