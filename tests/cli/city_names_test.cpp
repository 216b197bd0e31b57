// City names as people type them: case, accents (Latin-1 and beyond), apostrophes and blanks
// left out, other names of a city, a unique start; on the city file and the aliases built from
// the tests' own tz releases (an alias goes with the file only where its zone keeps its city's
// clock in that release); and the program's aliases as its build kept them.
#include "cli/city_names.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "rules/tzdata/city_file_build.h"

namespace cli {
namespace {

// The city file and the aliases that go with it, built from the real city list and alias file
// and a tz release of the tests'.
struct Built {
    rules::CityTable table;
    std::vector<Alias> aliases;
};

Built builtFrom(const char* zoneinfo) {
    rules::BuildInput input;
    input.zoneinfo = zoneinfo;
    input.years.first = rules::releaseYear(zoneinfo, 0);
    input.homeZone = "Etc/UTC";
    std::ifstream list(TLV_CITY_LIST), aliases(TLV_CITY_ALIASES);
    std::vector<std::string> problems;
    input.list = rules::readCityList(list, problems);
    input.aliases = rules::readAliases(aliases, problems);
    EXPECT_TRUE(problems.empty());
    const rules::CityFileBuild build = rules::buildCityFile(input);
    EXPECT_TRUE(build.failures.empty());
    Built built{build.table, {}};
    for (const auto& alias : build.aliases) built.aliases.push_back({alias.alias, alias.city});
    return built;
}

TEST(CityNames, NamesAsPeopleTypeThem) {
    struct Case {
        const char* typed;
        const char* city;  // "" for none
        const char* error;
    };
    const Case everywhere[] = {
        {"new york", "NEW YORK", ""},
        {"NEW  York ", "NEW YORK", ""},
        {"st johns", "ST JOHN'S", ""},
        {"st john’s", "ST JOHN'S", ""},
        {"nukualofa", "NUKU'ALOFA", ""},
        {"ndjamena", "N'DJAMENA", ""},
        {"abudhabi", "ABU DHABI", ""},
        {"portauprince", "PORT-AU-PRINCE", ""},
        {"São Paulo", "SAO PAULO", ""},
        {"Zürich", "ZURICH", ""},
        {"Chișinău", "CHISINAU", ""},
        {"Chişinău", "CHISINAU", ""},
        {"Delhi", "NEW DELHI", ""},
        {"Bangalore", "BENGALURU", ""},
        {"kiev", "KYIV", ""},
        {"Saint Petersburg", "ST PETERSBURG", ""},
        {"saintpetersburg", "ST PETERSBURG", ""},
        {"Yangon", "NAYPYIDAW", ""},
        {"vancou", "VANCOUVER", ""},
        {"atlantis", "", "no city named \"atlantis\""},
        {"san", "", "starts more than one city's name"},
        {"", "", "no city named"},
    };
    // CALGARY names DENVER while Alberta keeps Denver's clock; from 2026f on (-06 for good) the
    // alias is gone, and no city of the file bears the name.
    const struct {
        const char* zoneinfo;
        Case calgary;
    } releases[] = {
        {TLV_TZ_2025B, {"Calgary", "DENVER", ""}},
        {TLV_TZ_2026B, {"Calgary", "DENVER", ""}},
        {TLV_TZ_2026F, {"Calgary", "", "no city named \"Calgary\""}},
    };
    for (const auto& release : releases) {
        const Built built = builtFrom(release.zoneinfo);
        std::vector<Case> cases(std::begin(everywhere), std::end(everywhere));
        cases.push_back(release.calgary);
        for (const Case& c : cases) {
            const CityFound found = findCity(built.table, c.typed, built.aliases);
            if (*c.city == 0) {
                EXPECT_EQ(found.number, 0) << release.zoneinfo << ": " << c.typed;
                EXPECT_NE(found.error.find(c.error), std::string::npos)
                    << c.typed << ": " << found.error;
                continue;
            }
            ASSERT_NE(found.number, 0)
                << release.zoneinfo << ": " << c.typed << ": " << found.error;
            EXPECT_EQ(shownName(built.table.city(found.number)), c.city) << c.typed;
        }
    }
}

// The program's own aliases are the ones its city file's build kept, in their order.
TEST(CityNames, TheProgramTakesTheAliasesItsBuildKept) {
    std::ifstream kept(TLV_KEPT_ALIASES);
    ASSERT_TRUE(kept) << TLV_KEPT_ALIASES;
    std::vector<std::string> problems;
    const auto aliases = rules::readAliases(kept, problems);
    ASSERT_TRUE(problems.empty());
    ASSERT_FALSE(aliases.empty());
    ASSERT_EQ(cityAliases().size(), aliases.size());
    for (std::size_t i = 0; i < aliases.size(); ++i) {
        EXPECT_EQ(cityAliases()[i].alias, aliases[i].alias);
        EXPECT_EQ(cityAliases()[i].city, aliases[i].city);
    }
}

TEST(CityNames, AccentsFoldToPlainLetters) {
    struct Case {
        const char* typed;
        const char* folded;
    };
    const Case cases[] = {
        {"Łódź", "LODZ"},
        {"Kraków", "KRAKOW"},
        {"Dubrovník", "DUBROVNIK"},
        {"Şanlıurfa", "SANLIURFA"},
        {"Œuvre", "OEUVRE"},
        {"Tiraspol’", "TIRASPOL'"},
        {"Ärø", "ARO"},
        {"Ħamrun", "HAMRUN"},
        {"Ţara", "TARA"},
    };
    for (const Case& c : cases) EXPECT_EQ(foldedName(c.typed), c.folded) << c.typed;
}

}  // namespace
}  // namespace cli
