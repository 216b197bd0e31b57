// City names as people type them: case, accents (Latin-1 and beyond), apostrophes and blanks
// left out, other names of a city, a unique start; on the city file the build made.
#include "shell/city_names.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace shell {
namespace {

// Checks that a typed city name finds the right record in the city file made by the build, and
// that accented letters fold to plain capitals. The file's bytes are loaded into a table, findCity
// turns the typed text into a city number or an error, and shownName gives the name to compare. A
// number of 0 means that no single city was found.
rules::CityTable builtCities() {
    std::ifstream in(TLV_BUILT_CITY_FILE, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    rules::CityTable table;
    EXPECT_EQ(bytes.size(), rules::kCityFileSize);
    // The size check above does not end the function, so the shorter length limits the copy when
    // the file has the wrong size.
    std::copy_n(bytes.begin(), std::min(bytes.size(), table.bytes.size()), table.bytes.begin());
    return table;
}

TEST(CityNames, NamesAsPeopleTypeThem) {
    const rules::CityTable table = builtCities();
    struct Case {
        const char* typed;
        const char* city;  // "" for none
        const char* error;
    };
    // Some names lead to a city called otherwise, as Delhi to NEW DELHI and Calgary to DENVER. The
    // two spellings of Chișinău differ in their s, one with a comma below and one with a cedilla.
    // A start must be unique: vancou finds one city, san several.
    const Case cases[] = {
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
        {"Calgary", "DENVER", ""},
        {"vancou", "VANCOUVER", ""},
        {"atlantis", "", "no city named \"atlantis\""},
        {"san", "", "starts more than one city's name"},
        {"", "", "no city named"},
    };
    for (const Case& c : cases) {
        const CityFound found = findCity(table, c.typed);
        if (*c.city == 0) {
            EXPECT_EQ(found.number, 0) << c.typed;
            EXPECT_NE(found.error.find(c.error), std::string::npos)
                << c.typed << ": " << found.error;
            continue;
        }
        // Ends the test here, because 0 is no city and must not be used to look up a record.
        ASSERT_NE(found.number, 0) << c.typed << ": " << found.error;
        EXPECT_EQ(shownName(table.city(found.number)), c.city) << c.typed;
    }
}

TEST(CityNames, AccentsFoldToPlainLetters) {
    struct Case {
        const char* typed;
        const char* folded;
    };
    // One letter can become two, as Œ becomes OE. A curly apostrophe folds to the plain one and is
    // kept here, although the search matches names typed without it.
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
}  // namespace shell
