/*
 * Parses the built-in alias text on the first call and keeps the list for later ones.
 */
#include "cli/city_aliases.h"

#include <sstream>

#include "city_aliases_text.h"
#include "rules/tzdata/city_list.h"

namespace cli {

const std::vector<Alias>& cityAliases() {
    // Static, so the returned reference stays valid after the call and the text is parsed once.
    static const std::vector<Alias> aliases = [] {
        std::istringstream text{std::string(kCityAliasesText)};
        std::vector<std::string> problems;  // the build refused any
        std::vector<Alias> read;
        for (const auto& alias : rules::readAliases(text, problems))
            read.push_back({alias.alias, alias.city});
        return read;
    }();
    return aliases;
}

}  // namespace cli
