// The world clock on the headless clock with a small city file.
#include "clocks/tlv_world.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "platform/cp437.h"
#include "platform/dos_keys.h"
#include "support/golden_screen.h"
#include "support/temp_home.h"
#include "support/zone_offsets.h"

namespace clocks {
namespace {

// One city of the test file. The offset is in hundredths of an hour, so 550 is five and a half
// hours and not 5:50. A city with observe 'N' stays on its standard offset all year, even though
// its rule is filled in.
struct TestCity {
    const char* name;
    std::int16_t offset;
    char observe;
    std::array<std::int16_t, 10> rule;
};

// A rule is two changes of five numbers: month, week (5 is the last), weekday (1 is Sunday), hour
// and minute. This one runs from 02:00 on the first Sunday of April to 02:00 on the last Sunday of
// October.
constexpr std::array<std::int16_t, 10> kUs = {4, 1, 1, 2, 0, 10, 5, 1, 2, 0};
constexpr std::array<std::int16_t, 10> kEurope = {3, 5, 1, 1, 0, 10, 5, 1, 2, 0};
// Daylight time starts in October and ends in April, so the January date used by the bench falls
// inside it.
constexpr std::array<std::int16_t, 10> kSouth = {10, 1, 1, 2, 0, 4, 1, 1, 3, 0};

// The keys are city numbers, and their order matters to the tests: PERTH must directly follow
// LONDON, and the names with B must stay at 2, 7 and 9. Number 8 is left out and gets a generated
// name.
const std::map<int, TestCity> kCities = {
    {1, {"NEW YORK", -500, 'Y', kUs}},  {2, {"BOMBAY", 550, 'N', kUs}},
    {3, {"ST JOHNS", -350, 'Y', kUs}},  {4, {"LONDON", 0, 'Y', kEurope}},
    {5, {"PERTH", 800, 'N', kUs}},      {6, {"SYDNEY", 1000, 'Y', kSouth}},
    {7, {"BERLIN", 100, 'Y', kEurope}}, {9, {"BOGOTA", -500, 'N', kUs}},
};

// Builds a file in which slot i names city i, for 21 slots and 250 cities. Only slot 2 can be
// given another value, including one that is no city number.
std::vector<std::uint8_t> cityFile(int slotTwo = 2) {
    rules::CityTable table;
    for (int i = 1; i <= 21; ++i) table.setSlot(i, static_cast<std::int16_t>(i));
    table.setSlot(2, static_cast<std::int16_t>(slotTwo));
    for (int n = 1; n <= 250; ++n) {
        rules::CityRecord c;
        const auto it = kCities.find(n);
        const TestCity city = it != kCities.end() ? it->second : TestCity{"", 0, 'N', kUs};
        for (int w = 0; w < 10; ++w) c.setRule(w, city.rule[static_cast<std::size_t>(w)]);
        c.setOffset(city.offset);
        c.setObserve(static_cast<std::uint8_t>(city.observe));
        // The generated name goes straight into the record, because TestCity holds only a pointer
        // and would outlive the temporary string.
        c.setName(it != kCities.end() ? city.name : "CITY " + std::to_string(n));
        table.setCity(n, c);
    }
    return std::vector<std::uint8_t>(table.bytes.begin(), table.bytes.begin() + 11041);
}

// Puts the city file on a temporary drive and starts the clock at 10:15 on 25 January 1992. With
// New York in the home slot that is 15:15 UTC, the instant from which the expected lines of the
// other slots follow.
struct WorldBench {
    explicit WorldBench(int slotTwo = 2) : host(drive.drives(), drive.root()) {
        drive.write("cityzone.db", cityFile(slotTwo));
        paths.setPath(rules::PathSlot::kCityTable, "C:\\cityzone.db");
        host.clock.set(1992, 1, 25, 10, 15, 0);
    }
    // For key sequences that leave the screen open: it ends only when the keys run out.
    void look() { EXPECT_THROW(screen.TLVWORLD(paths), platform::TerminalGone); }
    // For key sequences that close the screen themselves, with Escape or a successful F7.
    void visit() { screen.TLVWORLD(paths); }
    // The time line of a slot, as UTF-8.
    std::string line(int slot) {
        // Slots lie three to a row, each block three rows high and 27 columns wide. Slot 5 gives
        // row 3 * 1 + 4 = 7 and column 2 + 27 * 1 = 29.
        const int row = 3 * ((slot - 1) / 3) + 4, column = 2 + 27 * ((slot - 1) % 3);
        return platform::cp437::toUtf8(host.display.text(row, column, column + 23));
    }
    std::string name(int slot) {
        // The name is one row above the time line; its 21 columns are 20 for the name and one for
        // the sun mark.
        const int row = 3 * ((slot - 1) / 3) + 3, column = 2 + 27 * ((slot - 1) % 3);
        return platform::cp437::toUtf8(host.display.text(row, column, column + 20));
    }
    platform::HeadlessKeyboard& keys() { return host.keyboard; }
    // From field 1 to the home hour (field 4).
    platform::HeadlessKeyboard& toHomeHour() {
        return keys().byte(dos::kEnter).byte(dos::kEnter).byte(dos::kEnter);
    }

    // Must stay ahead of the host, whose constructor takes the drive's mapping and root.
    testing_support::TempDrive drive;
    platform::Headless host;
    screen::ScreenService service{host.platform};
    TlvWorld screen{service};
    rules::InstallPaths paths;
};

std::string named(std::string s, bool sun = false) {
    // Padding comes before the mark is added, because resize counts bytes and the sun takes
    // several in UTF-8.
    s.resize(20, ' ');
    return s + (sun ? "☼" : " ");
}

TEST(WorldClock, TimeLinesFromTheClock) {
    WorldBench b;
    b.look();
    EXPECT_EQ(b.line(1), "10:15 AM Sat Jan 25  -5 ");
    EXPECT_EQ(b.line(2), "08:45 PM Sat Jan 25  +5½");
    EXPECT_EQ(b.line(3), "11:45 AM Sat Jan 25  -3½");
    EXPECT_EQ(b.line(4), "03:15 PM Sat Jan 25  +0 ");
    EXPECT_EQ(b.line(5), "11:15 PM Sat Jan 25  +8 ");
    EXPECT_EQ(b.line(6),
              "02:15 AM Sun Jan 26 +10 ");  // Sydney on daylight time: +10 is its standard offset
    EXPECT_EQ(b.name(6), named("SYDNEY", true));
    EXPECT_EQ(b.name(1), named("NEW YORK"));
    // The moment kept for a slot lies in the middle of its minute: the clock was set to 10:15:00
    // and 10:15:30 is expected. The remainder leaves only the time of day to compare.
    EXPECT_EQ(b.screen.moment(1) % calendar::kOneDay,
              calendar::dayNumberOf(1992, 1, 25, 10, 15, 30) % calendar::kOneDay);
    // The rest of the screen: its frame, titles, colours and the other slots.
    testing_support::expectGoldenScreen(b.host.display, "world_clock");
}

TEST(WorldClock, StepsOfTheHomeTime) {
    struct Case {
        const char* name;
        int h, m;
        std::function<void(WorldBench&)> keys;
        int slot;
        const char* line;
    };
    // Typed minutes may run past the hour: 75 on 10:15 means 10:75, shown as 11:15. A single typed
    // digit is dropped by a step, so 0 followed by Page Up gives 10 + 1 = 11.
    const std::vector<Case> cases = {
        {"a +8 city moves to the next day at 11 AM", 10, 15,
         [](WorldBench& b) { b.toHomeHour().key(dos::kPageUp); }, 5, "12:15 AM Sun Jan 26  +8 "},
        {"Page Down on the hour", 10, 15, [](WorldBench& b) { b.toHomeHour().key(dos::kPageDown); },
         1, "09:15 AM Sat Jan 25  -5 "},
        {"past midnight the date follows", 23, 30,
         [](WorldBench& b) { b.toHomeHour().key(dos::kPageUp); }, 1, "12:30 AM Sun Jan 26  -5 "},
        {"12 AM just after midnight", 0, 5, [](WorldBench&) {}, 1, "12:05 AM Sat Jan 25  -5 "},
        {"12 PM just after noon", 12, 5, [](WorldBench&) {}, 1, "12:05 PM Sat Jan 25  -5 "},
        {"typed 12 keeps AM", 10, 15, [](WorldBench& b) { b.toHomeHour().type("12"); }, 1,
         "12:15 AM Sat Jan 25  -5 "},
        {"typed 03 with PM shown", 14, 15, [](WorldBench& b) { b.toHomeHour().type("03"); }, 1,
         "03:15 PM Sat Jan 25  -5 "},
        {"typed digits then Page Up are discarded", 10, 15,
         [](WorldBench& b) { b.toHomeHour().type("0").key(dos::kPageUp); }, 1,
         "11:15 AM Sat Jan 25  -5 "},
        {"typed minutes", 10, 15,
         [](WorldBench& b) { b.toHomeHour().byte(dos::kEnter).type("75"); }, 1,
         "11:15 AM Sat Jan 25  -5 "},
        {"minute steps", 10, 15,
         [](WorldBench& b) {
             b.toHomeHour()
                 .byte(dos::kEnter)
                 .key(dos::kPageUp)
                 .key(dos::kCtrlPageUp)
                 .key(dos::kCtrlPageUp);
         },
         1, "10:46 AM Sat Jan 25  -5 "},
        {"P on AM/PM", 10, 15,
         [](WorldBench& b) { b.toHomeHour().byte(dos::kEnter).byte(dos::kEnter).type("p"); }, 1,
         "10:15 PM Sat Jan 25  -5 "},
        {"A while AM changes nothing", 10, 15,
         [](WorldBench& b) { b.toHomeHour().byte(dos::kEnter).byte(dos::kEnter).type("a"); }, 1,
         "10:15 AM Sat Jan 25  -5 "},
        {"blank toggles AM/PM", 22, 15,
         [](WorldBench& b) { b.toHomeHour().byte(dos::kEnter).byte(dos::kEnter).type(" "); }, 1,
         "10:15 AM Sat Jan 25  -5 "},
        {"date steps", 10, 15,
         [](WorldBench& b) {
             b.toHomeHour().byte(dos::kEnter).byte(dos::kEnter).byte(dos::kEnter);
             // From 25 January the steps land on 1 February, 29 February, 1 March, 29 February and
             // 1 March, so the leap day is crossed in both directions.
             b.keys().key(dos::kPageUp).key(dos::kCtrlPageUp).type("+-+");
         },
         1, "10:15 AM Sun Mar 01  -5 "},  // +7, +28 (to 29 February 1992), +1 -1 +1
    };
    for (const auto& c : cases) {
        WorldBench b;
        // Replaces the time set by the constructor, and has to come before look(), which runs the
        // screen.
        b.host.clock.set(1992, 1, 25, c.h, c.m, 0);
        c.keys(b);
        b.look();
        EXPECT_EQ(b.line(c.slot), c.line) << c.name;
    }
}

TEST(WorldClock, ChoosingCities) {
    struct Case {
        const char* name;
        std::function<void(WorldBench&)> keys;
        int slot;
        std::string shown;
    };
    // Page Up goes down the city numbers and Page Down goes up, both wrapping: 2, 1, 250, and then
    // back to 1.
    const std::vector<Case> cases = {
        {"Page Up twice from city 2",
         [](WorldBench& b) { b.keys().byte(dos::kEnter).key(dos::kPageUp).key(dos::kPageUp); }, 2,
         named("CITY 250")},
        {"and Page Down back to 1",
         [](WorldBench& b) {
             b.keys().byte(dos::kEnter).key(dos::kPageUp).key(dos::kPageUp).key(dos::kPageDown);
         },
         2, named("NEW YORK")},
        {"b from London",
         [](WorldBench& b) {
             b.keys()
                 .byte(dos::kEnter)
                 .byte(dos::kEnter)
                 .byte(dos::kEnter)
                 .byte(dos::kEnter)
                 .byte(dos::kEnter)
                 .byte(dos::kEnter)
                 .byte(dos::kEnter)
                 .type("b");
         },
         4, named("BERLIN")},
        {"b b",
         [](WorldBench& b) {
             // Fields 4 to 7 are the home hour, minute, AM/PM and date, so seven Enters from field
             // 1 reach field 8, the city of slot 4.
             for (int i = 0; i < 7; ++i) b.keys().byte(dos::kEnter);
             b.keys().type("bb");
         },
         4, named("BOGOTA")},
        {"b b b wraps",
         [](WorldBench& b) {
             for (int i = 0; i < 7; ++i) b.keys().byte(dos::kEnter);
             b.keys().type("bbb");
         },
         4, named("BOMBAY")},
        {"b b b b",
         [](WorldBench& b) {
             for (int i = 0; i < 7; ++i) b.keys().byte(dos::kEnter);
             // Each b moves to the next name with that letter after the current city: from 4 to 7,
             // 9, round the end to 2, and to 7 again.
             b.keys().type("bbbb");
         },
         4, named("BERLIN")},
        {"a letter no name begins with",
         [](WorldBench& b) {
             for (int i = 0; i < 7; ++i) b.keys().byte(dos::kEnter);
             b.keys().type("q");
         },
         4, named("LONDON")},
    };
    for (const auto& c : cases) {
        WorldBench b;
        c.keys(b);
        b.look();
        EXPECT_EQ(b.name(c.slot), c.shown) << c.name;
    }
}

TEST(WorldClock, ANewHomeCityKeepsTheHomeTime) {
    WorldBench b;
    // The home time stays at 10:15 and the instant moves instead: 10:15 less 5:30 is 04:45 UTC,
    // which London shows.
    b.keys().key(dos::kPageDown);  // home: BOMBAY
    b.look();
    EXPECT_EQ(b.line(1), "10:15 AM Sat Jan 25  +5½");
    EXPECT_EQ(b.line(4), "04:45 AM Sat Jan 25  +0 ");  // London follows the new UTC instant
}

TEST(WorldClock, AnotherSlotsNewCityRecomputesThatSlot) {
    WorldBench b;
    for (int i = 0; i < 7; ++i) b.keys().byte(dos::kEnter);
    b.keys().key(dos::kPageDown);  // slot 4: LONDON -> PERTH
    b.look();
    EXPECT_EQ(b.name(4), named("PERTH"));
    EXPECT_EQ(b.line(4), "11:15 PM Sat Jan 25  +8 ");
    EXPECT_EQ(b.line(1), "10:15 AM Sat Jan 25  -5 ");
    // The choice is the slot's own: F7 writes city 5 into slot 4's word of the file.
    WorldBench saved;
    for (int i = 0; i < 7; ++i) saved.keys().byte(dos::kEnter);
    // F7 closes the screen after saving, hence visit() below.
    saved.keys().key(dos::kPageDown).key(dos::kF7);
    saved.visit();
    const auto file = saved.drive.read("cityzone.db");
    ASSERT_EQ(file.size(), 11041u);
    // Slots are 16-bit words with the low byte first, so slot 4 starts at byte 2 * (4 - 1) = 6.
    EXPECT_EQ(file[6] | file[7] << 8, 5);
    EXPECT_EQ(file[0] | file[1] << 8, 1);  // the home slot as it was
}

TEST(WorldClock, TheSunMarkAppearsAtTheFirstStepInsideDaylightTime) {
    WorldBench b;
    b.host.clock.set(1992, 3, 28, 19, 15, 0);  // 00:15 UTC on the last Sunday of March
    b.toHomeHour();
    b.keys().pause(std::chrono::milliseconds(0));
    b.look();
    EXPECT_EQ(b.name(4), named("LONDON"));
    EXPECT_EQ(b.line(4), "12:15 AM Sun Mar 29  +0 ");
    WorldBench after;
    after.host.clock.set(1992, 3, 28, 19, 15, 0);
    // One hour more makes it 01:15 UTC, past London's change at 01:00, so its line jumps from
    // 12:15 to 02:15.
    after.toHomeHour().key(dos::kPageUp);
    after.look();
    EXPECT_EQ(after.name(4), named("LONDON", true));
    EXPECT_EQ(after.line(4), "02:15 AM Sun Mar 29  +0 ");
}

// In the hour New York's change back repeats (1992-10-25 01:00-02:00), the screen follows the
// computer's daylight flag only where the computer's zone keeps New York's clock: a zone that
// is at -5 all year (Panama's) shows 01:30 standard time too, but that is New York's first pass.
TEST(WorldClock, TheRepeatedHourFollowsTheClockOnlyInTheHomeCitysZone) {
    struct Case {
        const char* zone;
        const char* home;
        bool sun;
        const char* london;
    };
    // The home line is the same in both cases, so only the sun mark and London tell the passes
    // apart: 01:30 standard time is 06:30 UTC, while 01:30 daylight time is 05:30 UTC.
    const Case cases[] = {
        {"EST5EDT,M4.1.0,M10.5.0", "01:30 AM Sun Oct 25  -5 ", false, "06:30 AM Sun Oct 25  +0 "},
        {"EST5", "01:30 AM Sun Oct 25  -5 ", true, "05:30 AM Sun Oct 25  +0 "},
    };
    for (const Case& c : cases) {
        WorldBench b;
        b.host.clock.set(1992, 10, 25, 1, 30, 0);
        b.host.clock.setZone(false, -300, testing_support::zoneOffsetsOf(c.zone));
        b.look();
        EXPECT_EQ(b.line(1), c.home) << c.zone;
        EXPECT_EQ(b.name(1), named("NEW YORK", c.sun)) << c.zone;
        EXPECT_EQ(b.line(4), c.london) << c.zone;
    }
}

TEST(WorldClock, F1GoesBackToTheClock) {
    WorldBench b;
    // Without F1 the two steps would leave 12:15 PM on the home line.
    b.toHomeHour().key(dos::kPageUp).key(dos::kPageUp).key(dos::kF1);
    b.look();
    EXPECT_EQ(b.line(1), "10:15 AM Sat Jan 25  -5 ");
    EXPECT_EQ(b.host.display.cursorColumn(), 2);  // still on the home hour
    EXPECT_EQ(b.host.display.cursorRow(), 4);
}

TEST(WorldClock, EscapeSavesNothingAndF7WritesEvenUnchanged) {
    WorldBench b;
    const auto before = b.drive.read("cityzone.db");
    struct stat first {};
    ::stat(b.drive.path("cityzone.db").c_str(), &first);
    b.keys().key(dos::kPageDown).byte(dos::kEscape);
    b.visit();
    EXPECT_EQ(b.drive.read("cityzone.db"), before);
    // The city picked before Escape must not survive into this second visit of the same screen
    // object, or F7 would write it here.
    b.keys().key(dos::kF7);
    b.visit();
    struct stat second {};
    ::stat(b.drive.path("cityzone.db").c_str(), &second);
    // The contents are equal, so only the inode number can show that a write took place.
    EXPECT_NE(first.st_ino, second.st_ino);  // replaced by a new file
    EXPECT_EQ(b.drive.read("cityzone.db"), before);
    b.keys().key(dos::kPageDown).key(dos::kF7);
    b.visit();
    const auto after = b.drive.read("cityzone.db");
    // Stops the test on a wrong size, since std::equal below reads as many bytes from the new file
    // as the old one has.
    ASSERT_EQ(after.size(), 11041u);
    EXPECT_EQ(after[0], 2);  // slot 1 now names city 2
    EXPECT_TRUE(std::equal(before.begin() + 2, before.end(), after.begin() + 2));
}

TEST(WorldClock, AFailedF7KeepsTheOldFile) {
    WorldBench b;
    const auto before = b.drive.read("cityzone.db");
    b.host.files.injectFault(platform::FileOperation::kFlush);
    b.keys().key(dos::kPageDown).key(dos::kF7);
    // After a failed save the screen stays open, so it ends by running out of keys and not by
    // returning.
    b.look();
    EXPECT_EQ(b.drive.read("cityzone.db"), before);
    EXPECT_NE(b.host.display.text(25).find("could not be saved"), std::string::npos);
    EXPECT_EQ(b.host.console.beeps(), 1);
}

TEST(WorldClock, ADamagedSlotEntryShowsAnEmptyCityUntilOneIsPicked) {
    // 0 and 251 lie just outside the valid 1 to 250; -1 and 32767 are far from it but still fit
    // the 16-bit slot.
    for (int entry : {0, 251, -1, 32767}) {
        WorldBench b(entry);
        b.look();
        EXPECT_EQ(b.name(2), named("")) << entry;
        // The empty city has offset zero and no daylight time, so it shows the UTC time, 15:15.
        EXPECT_EQ(b.line(2), "03:15 PM Sat Jan 25  +0 ") << entry;
        WorldBench picked(entry);
        // The letter search has to work without a valid current city; from each of these entries
        // it finds city 2, the first name with B.
        picked.keys().byte(dos::kEnter).type("b");
        picked.look();
        EXPECT_EQ(picked.name(2), named("BOMBAY")) << entry;
    }
}

}  // namespace
}  // namespace clocks
