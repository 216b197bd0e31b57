// The city rules screen on the headless platform.
#include "editors/tlv_ecity.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "editors/rules_map.h"
#include "editors/tz_rules.h"
#include "platform/dos_keys.h"
#include "support/golden_screen.h"
#include "support/temp_home.h"

namespace editors {
namespace {

using namespace std::chrono_literals;

// A city file with a few named cities, the rest blank with a usual rule.
std::vector<std::uint8_t> cityFile(const std::map<int, std::string>& names) {
    // Builds the file image: 21 slot words (42 bytes), then 250 records of 44 bytes. That makes
    // 11042, but the file is 11041 bytes long, so the spare byte of city 250 is cut off at the
    // end.
    rules::CityTable table;
    for (int i = 1; i <= 21; ++i) table.setSlot(i, static_cast<std::int16_t>(i + 100));
    for (int n = 1; n <= 250; ++n) {
        rules::CityRecord c;
        const std::int16_t rule[10] = {3, 5, 1, 2, 0, 10, 5, 1, 3, 0};
        for (int w = 0; w < 10; ++w) c.setRule(w, rule[w]);
        // Offsets are hundredths of an hour: -500 shows as -5.00. Odd cities get that one, even
        // cities +1.00, and every third city does not observe the change.
        c.setOffset(static_cast<std::int16_t>(n % 2 ? -500 : 100));
        c.setObserve(n % 3 ? 'Y' : 'N');
        const auto it = names.find(n);
        c.setName(it != names.end() ? it->second : "CITY " + std::to_string(n));
        c.bytes[43] = static_cast<std::uint8_t>(n);  // the spare byte
        table.setCity(n, c);
    }
    return std::vector<std::uint8_t>(table.bytes.begin(), table.bytes.begin() + 11041);
}

// A complete set-up for one screen: a temporary drive holding the city file, a headless machine
// with scripted keys, and the screen under test. Keys are queued first, then visit() or look()
// plays them. The members are built in the order they are declared, and each needs the ones before
// it: host uses drive, service uses host, screen uses service.
struct CityBench {
    explicit CityBench(const std::map<int, std::string>& names = {{12, "LONDON"},
                                                                  {40, "LIMA"},
                                                                  {77, "LISBON"},
                                                                  {100, "QUITO"}})
        : host(drive.drives(), drive.root()), service(host.platform), screen(service) {
        drive.write("cityzone.db", cityFile(names));
        paths.setPath(rules::PathSlot::kCityTable, "C:\\cityzone.db");
    }
    // For key sequences that end the visit themselves, by Escape or by an F7 that succeeds; the
    // call must return.
    void visit() { screen.TLVECITY(map, paths); }
    // For looking at a screen still in use: when the queued keys run out the keyboard throws
    // TerminalGone, and the display keeps what was last painted. The bench can be used again
    // afterwards; the next visit reads the file anew and starts at city 1.
    void look() {
        host.keyboard.pause(1s);
        EXPECT_THROW(visit(), platform::TerminalGone);
    }
    std::string text(int row, int column, int length) {
        return host.display.text(row, column, column + length - 1);
    }
    std::string name() { return text(7, 20, 20); }
    platform::HeadlessKeyboard& keys() { return host.keyboard; }
    // Reads the screen's table in memory, which can differ from the file until F7.
    rules::CityRecord record(int n) const { return screen.table().city(n); }

    testing_support::TempDrive drive;
    platform::Headless host;
    screen::ScreenService service;
    TlvECity screen;
    rules::InstallPaths paths;
    screen::ScreenImage map = rulesMap();
};

class CityScreen : public ::testing::Test, public CityBench {};

// Names fill a field of 20 characters, so expected names need the same trailing blanks.
std::string padded(std::string s) {
    s.resize(20, ' ');
    return s;
}

TEST_F(CityScreen, FirstVisitShowsCityOne) {
    look();
    EXPECT_EQ(name(), padded("CITY 1"));
    EXPECT_EQ(text(8, 54, 6), " -5.00");
    // City 1's rule and observe flag in the rules panel, the name as it is edited, the help.
    testing_support::expectGoldenScreen(host.display, "cities_first_visit");
}

// Each look() starts over at city 1. The second sequence therefore runs 250, 1, 2; had it gone on
// from city 250 it would end on city 1.
TEST_F(CityScreen, PagingWrapsBothWays) {
    keys().key(dos::kPageUp);
    look();
    EXPECT_EQ(name(), padded("CITY 250"));
    keys().key(dos::kPageUp).key(dos::kPageDown).key(dos::kPageDown);
    look();
    EXPECT_EQ(name(), padded("CITY 2"));
    keys().type("-");  // "-" steps back too (and then looks for a name beginning with "-")
    look();
    EXPECT_EQ(name(), padded("CITY 250"));
}

// Each typed letter moves to the next name beginning with it, counting on from the current city
// and ignoring case. With L at 12, 40 and 77, "llll" goes 12, 40, 77 and wraps to 12.
TEST_F(CityScreen, FirstLetterSearchWalksTheNamesCyclically) {
    struct Case {
        std::string typed;
        std::string shown;
    };
    const Case cases[] = {
        {"l", "LONDON"},  // from city 1 the first name with L is city 12
        {"ll", "LIMA"},     {"lll", "LISBON"},
        {"llll", "LONDON"}, {"ql", "LONDON"},  // from city 100 the search wraps to 12
        {"lz", "LONDON"},                      // a letter no name begins with leaves the city
        {"LL", "LIMA"},
    };
    for (const auto& c : cases) {
        // A bench of its own for each case, so no case sees the table or the position left by
        // another.
        CityBench b;
        b.keys().type(c.typed);
        b.look();
        EXPECT_EQ(b.name(), padded(c.shown)) << c.typed;
        EXPECT_EQ(b.host.display.cursorRow(), 7) << c.typed;
    }
}

TEST_F(CityScreen, ControlENamesACityAndTheFieldIsASelectionFieldAgain) {
    // Byte 5 is Ctrl-E, which opens the name for typing. Without it the letters would be taken as
    // first-letter searches.
    keys().key(dos::kPageDown).byte(5).key(dos::kCtrlEnd).type("REYKJAVIK").byte(dos::kEnter);
    look();
    EXPECT_EQ(record(2).name(), padded("REYKJAVIK"));
    EXPECT_EQ(name(), padded("REYKJAVIK"));
    EXPECT_EQ(host.display.cursorShape(), platform::CursorShape::kHidden);  // selection positions
    EXPECT_EQ(host.display.cursorRow(), 7);
}

// Enter steps through 13 fields in a ring: 7 from field 1 reach field 8, and 6 more come back to
// field 1. Page Down depends on the field, stepping the month in field 8 but the city in field 1.
TEST_F(CityScreen, ARuleChangeSurvivesPagingButNotEscape) {
    for (int i = 0; i < 4; ++i) keys().key(dos::kPageDown);  // city 5
    for (int i = 0; i < 7; ++i) keys().byte(dos::kEnter);    // field 8, TO month
    keys().key(dos::kPageDown);                              // March -> April
    for (int i = 0; i < 6; ++i) keys().byte(dos::kEnter);    // around to field 1
    keys().key(dos::kPageDown).key(dos::kPageUp);            // city 6 and back
    look();
    EXPECT_EQ(name(), padded("CITY 5"));
    EXPECT_EQ(text(14, 46, 9), "April    ");
    // The change has reached the table in memory, though nothing has been saved.
    EXPECT_EQ(record(5).rule(0), 4);
    keys().byte(dos::kEscape);
    visit();
    // The file still equals a freshly built one, so neither visit wrote to it.
    EXPECT_EQ(drive.read("cityzone.db"),
              cityFile({{12, "LONDON"}, {40, "LIMA"}, {77, "LISBON"}, {100, "QUITO"}}));
    // A third visit loads the file again, and city 5 is back to March.
    for (int i = 0; i < 4; ++i) keys().key(dos::kPageDown);
    look();
    EXPECT_EQ(text(14, 46, 9), "March    ");
}

// The typed hours are stored times 100, so 5.5 becomes 550. The limits are uneven: -14 and 13 are
// kept, while 14 is turned into 0.
TEST_F(CityScreen, TheOffset) {
    struct Case {
        std::string typed;
        std::int16_t stored;
        std::string shown;
    };
    const Case cases[] = {{"14", 0, " +0.00"},
                          {"-14", -1400, "-14.00"},
                          {"5.5", 550, " +5.50"},
                          {"13", 1300, "+13.00"},
                          {"-3.5", -350, " -3.50"}};
    for (const auto& c : cases) {
        CityBench b;
        // Two Enters go from the name over the observe flag to the offset; the third, after
        // typing, leaves the field.
        b.keys().byte(dos::kEnter).byte(dos::kEnter).type(c.typed).byte(dos::kEnter);
        b.keys().key(dos::kHome).key(dos::kF7);
        b.visit();
        EXPECT_EQ(b.record(1).offset(), c.stored) << c.typed;
        // The second visit shows the offset as it comes back from the saved file, not just from
        // the field it was typed in.
        b.keys().byte(dos::kEnter).byte(dos::kEnter);
        b.look();
        EXPECT_EQ(b.text(8, 54, 6), c.shown) << c.typed;
    }
}

// The offset is a typed field, so here Page Down changes the city rather than the value, and the
// cursor goes back to the name at row 7, column 20.
TEST_F(CityScreen, PageDownInTheOffsetShowsTheNextCityOnTheName) {
    keys().byte(dos::kEnter).byte(dos::kEnter).key(dos::kPageDown);
    look();
    EXPECT_EQ(name(), padded("CITY 2"));
    EXPECT_EQ(host.display.cursorRow(), 7);
    EXPECT_EQ(host.display.cursorColumn(), 20);
}

TEST_F(CityScreen, SpaceTogglesTheObserveFlag) {
    keys().byte(dos::kEnter).type(" ");
    look();
    EXPECT_EQ(text(7, 41, 8), "Does NOT");
    EXPECT_EQ(record(1).observe(), 'N');
    // The flag changed above was never saved, so this visit starts from 'Y' again: two spaces give
    // 'N' and then 'Y'. Starting from 'N' they would end on 'N'.
    keys().byte(dos::kEnter).type("  ");
    look();
    EXPECT_EQ(text(7, 41, 8), "  DOES  ");
    EXPECT_EQ(record(1).observe(), 'Y');
}

TEST_F(CityScreen, F7WritesTheWholeFileWithTheSlotTableAsRead) {
    const auto before = drive.read("cityzone.db");
    keys().byte(dos::kEnter).type(" ").key(dos::kF7);
    visit();
    const auto after = drive.read("cityzone.db");
    // The size has to be right before the comparisons below, which walk the second file by the
    // length of the first.
    ASSERT_EQ(after.size(), 11041u);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 42, after.begin()));
    // City 1 starts at byte 42, after the slot table, and its flag is byte 22 of the record.
    EXPECT_EQ(after[42 + 22], 'N');
    EXPECT_EQ(after[42 + 43], 1);  // spare bytes carried through
    // From city 2 on, at byte 86, nothing may differ.
    EXPECT_TRUE(std::equal(before.begin() + 42 + 44, before.end(), after.begin() + 42 + 44));
}

// Unlike an F7 that succeeds, a failed one leaves the screen open, which is why look() is used
// here: the run ends when the keys run out.
TEST_F(CityScreen, AFailedF7KeepsTheOldFileAndSaysSo) {
    const auto before = drive.read("cityzone.db");
    host.files.injectFault(platform::FileOperation::kWrite);
    keys().byte(dos::kEnter).type(" ").key(dos::kF7);
    look();
    EXPECT_EQ(drive.read("cityzone.db"), before);
    EXPECT_NE(host.display.text(25).find("could not be saved"), std::string::npos);
    EXPECT_EQ(host.console.beeps(), 1);
}

TEST_F(CityScreen, AnIncompleteFileIsSaidOnceAndTheRestIsEmpty) {
    // An empty file, one with the slot table alone, and one a single byte short.
    for (std::size_t size : {std::size_t{0}, std::size_t{42}, std::size_t{11040}}) {
        CityBench b;
        auto bytes = cityFile({});
        bytes.resize(size, 0x55);
        b.drive.write("cityzone.db", bytes);
        b.look();
        EXPECT_NE(b.host.display.text(25).find("incomplete"), std::string::npos) << size;
        // A second bench is needed because look() sees only the final screen, and one key is
        // enough to replace the message with the help.
        CityBench next;  // the same visit one step later shows the help again
        next.drive.write("cityzone.db", bytes);
        next.keys().byte(dos::kEnter);
        next.look();
        EXPECT_EQ(next.host.display.text(25), std::string(kRulesHelp)) << size;
        // Only the two small sizes lack city 1; at 11040 bytes its record is there in full.
        if (size < 100) {
            EXPECT_EQ(b.name(), std::string(20, ' ')) << size;          // zeros show as blanks
            EXPECT_EQ(b.text(14, 46, 9), std::string(9, ' ')) << size;  // month 0 has no name
        }
    }
}

TEST_F(CityScreen, ALongerFileIsReadWholeAsFarAsTheFormatGoes) {
    // One byte too many and many too many. The help line on row 25 shows that neither is reported
    // as incomplete.
    for (std::size_t size : {std::size_t{11042}, std::size_t{20000}}) {
        CityBench b;
        auto bytes = cityFile({{1, "LONDON"}});
        bytes.resize(size, 0x55);
        b.drive.write("cityzone.db", bytes);
        b.look();
        EXPECT_EQ(b.host.display.text(25), std::string(kRulesHelp)) << size;
        EXPECT_EQ(b.name(), "LONDON              ") << size;
    }
}

// In a file of zeros the month is 0, outside 1 to 12. Page Down in field 8 steps it to 1, January,
// and a flag of 0 reads as not observing.
TEST_F(CityScreen, RuleWordsOutOfRangeStepIntoRange) {
    drive.write("cityzone.db", std::vector<std::uint8_t>(11041, 0));
    for (int i = 0; i < 7; ++i) keys().byte(dos::kEnter);
    keys().key(dos::kPageDown);
    look();
    EXPECT_EQ(text(14, 46, 9), "January  ");
    EXPECT_EQ(text(7, 41, 8), "Does NOT");
}

// Every record the build ships survives the screen: paged through from the first city to the
// last (each one loaded into the fields and stored back) and saved, the file is byte for byte
// what it was. (A change hour of -1, shown as 99 and stored back as 99, once moved NUUK's.)
TEST(CityScreenRoundTrip, EveryShippedRecordSurvivesAVisitAndF7) {
    std::ifstream in(TLV_BUILT_CITY_FILE, std::ios::binary);
    const std::vector<std::uint8_t> shipped((std::istreambuf_iterator<char>(in)), {});
    // Also catches a file that could not be opened, which would read as empty.
    ASSERT_EQ(shipped.size(), rules::kCityFileSize);
    CityBench b;
    b.drive.write("cityzone.db", shipped);
    // One Page Down fewer than there are cities, so the walk from city 1 ends on the last one
    // without wrapping.
    for (int n = 1; n < rules::kCities; ++n) b.keys().key(dos::kPageDown);
    b.keys().key(dos::kF7);
    b.visit();
    EXPECT_EQ(b.drive.read("cityzone.db"), shipped);
}

}  // namespace
}  // namespace editors
