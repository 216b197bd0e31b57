// The computer's daylight flag is the home city's only when the computer's zone keeps the home
// city's clock: in the hour a change back repeats, it alone tells the two passes apart.
#include <gtest/gtest.h>

#include "clocks/world_slots.h"

namespace clocks {
namespace {

TEST(HomeDaylight, TheClocksFlagCountsOnlyInTheHomeCitysZone) {
    rules::CityTable cities;
    rules::CityRecord home;
    for (int w = 0; w < 10; ++w)
        home.setRule(w, std::array<std::int16_t, 10>{3, 2, 1, 2, 0, 11, 1, 1, 2, 0}[w]);
    home.setOffset(-500);
    home.setObserve('Y');
    home.setName("NEW YORK");
    cities.setCity(1, home);
    for (int slot = 1; slot <= rules::kSlots; ++slot) cities.setSlot(slot, 1);
    struct Case {
        std::optional<bool> daylight;
        std::optional<int> offset;
        std::optional<bool> followed;
    };
    const Case cases[] = {
        {false, -300, false},                // New York's second pass
        {true, -240, true},                  // its first
        {false, -360, std::nullopt},         // Chicago's second pass says nothing of New York's
        {false, 0, std::nullopt},            // nor a clock on UTC
        {true, 60, std::nullopt},            // nor one in London's summer
        {false, std::nullopt, false},        // a platform that does not say its offset
        {std::nullopt, -300, std::nullopt},  // nor its flag
    };
    for (const Case& c : cases) {
        platform::ClockTime clock;
        clock.daylight = c.daylight;
        clock.utcOffsetMinutes = c.offset;
        EXPECT_EQ(WorldSlots::homeDaylight(cities, clock), c.followed)
            << c.daylight.value_or(2) << " " << c.offset.value_or(9999);
    }
}

}  // namespace
}  // namespace clocks
