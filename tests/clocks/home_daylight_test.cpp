// The computer's daylight flag is the home city's only when the computer's zone keeps the home
// city's clock: in the hour a change back repeats, it alone tells the two passes apart. A zone
// that only shares the home city's offset at the moment says nothing of its passes.
#include <gtest/gtest.h>

#include "clocks/world_slots.h"
#include "support/zone_offsets.h"

namespace clocks {
namespace {

constexpr std::array<std::int16_t, 10> kUsSince2007 = {3, 2, 1, 2, 0, 11, 1, 1, 2, 0};
constexpr std::array<std::int16_t, 10> kEuropeanUnion = {3, 5, 1, 1, 0, 10, 5, 1, 2, 0};

rules::CityTable homeIn(const char* name, std::int16_t offset,
                        const std::array<std::int16_t, 10>& rule) {
    rules::CityTable cities;
    rules::CityRecord home;
    for (int w = 0; w < 10; ++w) home.setRule(w, rule[static_cast<std::size_t>(w)]);
    home.setOffset(offset);
    home.setObserve('Y');
    home.setName(name);
    cities.setCity(1, home);
    for (int slot = 1; slot <= rules::kSlots; ++slot) cities.setSlot(slot, 1);
    return cities;
}

TEST(HomeDaylight, TheClocksFlagCountsOnlyInAZoneThatKeepsTheHomeCitysClock) {
    const rules::CityTable newYork = homeIn("NEW YORK", -500, kUsSince2007);
    const rules::CityTable london = homeIn("LONDON", 0, kEuropeanUnion);
    struct Case {
        const rules::CityTable* home;
        const char* zone;
        std::optional<bool> daylight;
        std::optional<int> offset;
        std::optional<bool> followed;
    };
    const char* const kNewYorkZone = "EST5EDT,M3.2.0,M11.1.0";
    const char* const kLondonZone = "GMT0BST,M3.5.0/1,M10.5.0";
    const Case cases[] = {
        {&newYork, kNewYorkZone, false, -300, false},  // New York's second pass
        {&newYork, kNewYorkZone, true, -240, true},    // its first
        // Chicago's second pass says nothing of New York's, nor a clock on UTC, nor one in
        // London's summer.
        {&newYork, "CST6CDT,M3.2.0,M11.1.0", false, -360, std::nullopt},
        {&newYork, "UTC0", false, 0, std::nullopt},
        {&newYork, kLondonZone, true, 60, std::nullopt},
        // A zone at New York's standard offset now that keeps it all year (Panama), or that
        // changes back an hour later: its flag says nothing of New York's repeated hour.
        {&newYork, "EST5", false, -300, std::nullopt},
        {&newYork, "EST5EDT,M3.2.0,M11.1.0/3", false, -300, std::nullopt},
        // Another zone that keeps New York's clock in every hour (Detroit's, written so).
        {&newYork, "EST+5:00EDT+4:00,M3.2.0/2:00,M11.1.0/2:00", false, -300, false},
        // LONDON on a machine whose zone is UTC: the same offset in winter, not London's clock.
        {&london, "UTC0", false, 0, std::nullopt},
        {&london, kLondonZone, false, 0, false},
        {&london, kLondonZone, true, 60, true},
        // A platform that says no offsets at all (its flag is all there is), nor its flag.
        {&newYork, nullptr, false, std::nullopt, false},
        {&newYork, kNewYorkZone, std::nullopt, -300, std::nullopt},
        // A platform that says its offset now but not at other moments cannot vouch for a year.
        {&newYork, nullptr, false, -300, std::nullopt},
    };
    for (const Case& c : cases) {
        platform::HeadlessClock clock;
        clock.set(2026, 11, 1, 1, 30);
        clock.setZone(c.daylight, c.offset,
                      c.zone ? testing_support::zoneOffsetsOf(c.zone) : nullptr);
        EXPECT_EQ(WorldSlots::homeDaylight(*c.home, clock.now(), clock), c.followed)
            << (c.zone ? c.zone : "no zone") << " " << c.daylight.value_or(2) << " "
            << c.offset.value_or(9999);
    }
}

}  // namespace
}  // namespace clocks
