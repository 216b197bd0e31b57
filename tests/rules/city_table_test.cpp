// The city table's letter search, which the city screen's and the world clock's letter keys use.
#include <gtest/gtest.h>

#include "rules/city_file.h"

namespace rules {
namespace {

TEST(CityTable, FindByInitialStepsThroughOneLetterCyclically) {
    CityTable table;
    const std::pair<int, const char*> named[] = {
        {1, "ABU DHABI"}, {2, "ACCRA"}, {3, "BERLIN"}, {200, "ADEN"}};
    for (const auto& [n, name] : named) {
        rules::CityRecord record = table.city(n);
        record.setName(name);
        table.setCity(n, record);
    }
    struct Case {
        std::uint8_t letter;
        int from, found;
    };
    const Case cases[] = {
        {'A', 0, 1},                 // no current city: from the first
        {'A', 1, 2},                 // the current one begins with it: the next one
        {'A', 2, 200},               // ... and on
        {'A', 200, 1},               // ... round to the first
        {'A', 3, 200},               // a city of another letter: the next of this one
        {'B', 1, 3},   {'B', 3, 3},  // the only one: found again
        {'Z', 1, 0},                 // none
        {'A', 251, 1},               // out of range: from the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.findByInitial(c.letter, c.from), c.found) << c.letter << " from " << c.from;
}

}  // namespace
}  // namespace rules
