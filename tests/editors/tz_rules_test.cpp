// The local rules screen on the headless platform.
#include "editors/tz_rules.h"

#include <gtest/gtest.h>

#include "editors/rules_map.h"
#include "platform/dos_keys.h"
#include "support/golden_screen.h"
#include "support/temp_home.h"

namespace editors {
namespace {

using namespace std::chrono_literals;

// The rules screen in a temporary folder mapped as C:, its home directory the root.
struct RulesBench {
    // Members are built in declaration order, whatever this list says: the drive before the host
    // that maps it, and the service before the screen that uses it.
    RulesBench()
        : host(drive.drives(), drive.root()), service(host.platform), screen(service, home) {}

    // Runs one visit; the script must leave the screen.
    void visit() { screen.TZRULES(map); }
    // Runs a visit that is stopped while it waits, to look at the screen.
    void look() {
        // Keys already queued are played first; the visit then waits in the pause and ends in
        // TerminalGone. The display keeps its last state for the assertions, and a visit that
        // returns by itself fails here.
        host.keyboard.pause(1s);
        EXPECT_THROW(visit(), platform::TerminalGone);
    }
    // The display's text() takes an inclusive last column, hence the minus one: cells(14, 46, 9)
    // reads columns 46 to 54.
    std::string cells(int row, int column, int length) {
        return host.display.text(row, column, column + length - 1);
    }
    // Joins hour and minute from row 13 with the three names from row 14. The names keep their
    // padding, so expected strings need the trailing blanks, as in "April    ".
    std::string to() {
        return cells(13, 32, 2) + ":" + cells(13, 35, 2) + " " + cells(14, 26, 6) + "|" +
               cells(14, 33, 9) + "|" + cells(14, 46, 9);
    }
    std::string from() {
        return cells(22, 32, 2) + ":" + cells(22, 35, 2) + " " + cells(23, 26, 6) + "|" +
               cells(23, 33, 9) + "|" + cells(23, 46, 9);
    }
    std::vector<std::uint8_t> file() { return drive.read("localdst.db"); }
    // The rule is ten little-endian words from offset 381, so word 3 is bytes 387 and 388. Words 0
    // to 4 are month, ordinal, weekday, hour and minute of the TO change; 5 to 9 are the same for
    // FROM.
    std::int16_t fileWord(int i) {
        const auto bytes = file();
        return static_cast<std::int16_t>(bytes[381 + 2 * i] | (bytes[382 + 2 * i] << 8));
    }
    platform::HeadlessKeyboard& keys() { return host.keyboard; }
    // From field 1 to field n with Enter.
    platform::HeadlessKeyboard& toField(int n) {
        // Fields run hour, minute, ordinal, weekday, month, first for TO (1 to 5), then for FROM
        // (6 to 10). This is not the order of the words in the file: field 1 is word 3 and field 5
        // is word 0.
        for (int i = 1; i < n; ++i) keys().byte(dos::kEnter);
        return keys();
    }

    testing_support::TempDrive drive;
    std::string home = "C:\\";
    platform::Headless host;
    screen::ScreenService service;
    TzRules screen;
    screen::ScreenImage map = rulesMap();
};

class RulesScreen : public ::testing::Test, public RulesBench {};

// Showing the default must not write it: the file is still absent after the look.
TEST_F(RulesScreen, FirstVisitWithoutAFileShowsTheDefaultRule) {
    look();
    EXPECT_EQ(to(), "02:00 First |Sunday   |April    ");
    EXPECT_EQ(from(), "02:00 Last  |Sunday   |October  ");
    EXPECT_FALSE(drive.exists("localdst.db"));
    // The map, the help line, field 1 as it is edited, the palette.
    testing_support::expectGoldenScreen(host.display, "rules_first_visit");
}

// A step wraps within its own field and carries nothing over: one minute back from 02:00 gives
// 02:59, and 22 hours forward from 02 gives 00.
TEST_F(RulesScreen, SteppingWrapsEveryField) {
    struct Case {
        const char* name;
        int field;  // reached with Enter from field 1
        std::uint8_t key;
        int times;
        // Just one of the two is filled in; an empty "to" makes the loop compare the FROM side.
        std::string to, from;
    };
    const Case cases[] = {
        {"hour back from 02", 1, dos::kPageUp, 3, "23:00 First |Sunday   |April    ", ""},
        {"hour forward from 02 wraps at 23", 1, dos::kPageDown, 22,
         "00:00 First |Sunday   |April    ", ""},
        {"minute back from 00", 2, dos::kPageUp, 1, "02:59 First |Sunday   |April    ", ""},
        {"minute forward wraps at 59", 2, dos::kPageDown, 60, "02:00 First |Sunday   |April    ",
         ""},
        {"ordinal back from First", 3, dos::kPageUp, 1, "02:00 Last  |Sunday   |April    ", ""},
        {"ordinal forward", 3, dos::kPageDown, 2, "02:00 Third |Sunday   |April    ", ""},
        {"weekday back from Sunday", 4, dos::kPageUp, 1, "02:00 First |Saturday |April    ", ""},
        {"weekday forward", 4, dos::kPageDown, 8, "02:00 First |Monday   |April    ", ""},
        {"month back", 5, dos::kPageUp, 4, "02:00 First |Sunday   |December ", ""},
        {"FROM month forward from October wraps", 10, dos::kPageDown, 3, "",
         "02:00 Last  |Sunday   |January  "},
        {"FROM ordinal forward from Last", 8, dos::kPageDown, 1, "",
         "02:00 First |Sunday   |October  "},
    };
    for (const auto& c : cases) {
        // A new bench starts from the default rule. With a shared one and no file, steps left in
        // the screen's record could carry into the next case.
        RulesBench b;
        for (int i = 1; i < c.field; ++i) b.keys().byte(dos::kEnter);
        for (int i = 0; i < c.times; ++i) b.keys().key(c.key);
        b.look();
        if (!c.to.empty()) {
            EXPECT_EQ(b.to(), c.to) << c.name;
        } else {
            EXPECT_EQ(b.from(), c.from) << c.name;
        }
        // The cursor stays on the stepped field.
        const int row = c.field <= 2 ? 13 : c.field <= 5 ? 14 : c.field <= 7 ? 22 : 23;
        EXPECT_EQ(b.host.display.cursorRow(), row) << c.name;
    }
}

TEST_F(RulesScreen, PlusAndMinusOnNameFieldsOtherCharactersNothing) {
    toField(5);  // field 5
    // The x is ignored without a beep, and the signs add up to two steps: April, May, June, May,
    // June.
    keys().type("+x+-+");
    look();
    EXPECT_EQ(to(), "02:00 First |Sunday   |June     ");
    EXPECT_EQ(host.display.cursorRow(), 14);
    EXPECT_EQ(host.console.beeps(), 0);
}

// On a numeric field the plus is refused with a beep and the hour stays 02, unlike on the name
// fields.
TEST_F(RulesScreen, PlusOnAnHourFieldBeeps) {
    keys().type("+");
    look();
    EXPECT_EQ(host.console.beeps(), 1);
    EXPECT_EQ(to(), "02:00 First |Sunday   |April    ");
}

TEST_F(RulesScreen, TypedTimesAreSavedAsTyped) {
    keys().type("45").key(dos::kF7);  // 45 fills the hour, which moves on to the minute
    visit();
    EXPECT_EQ(fileWord(3), 45);
    // The first save left 45 in the file and this visit reads it back, so a 3 in the first cell
    // leaves the 5 standing and gives 35.
    keys().type("3").key(dos::kF7);  // 3 over 02: the first cell only
    visit();
    EXPECT_EQ(fileWord(3), 35);
    toField(6);
    // The two digits of 07 fill the FROM hour and move on to the minute, where 5 replaces the
    // first digit of 00 and gives 50.
    keys().type("07").type("5").key(dos::kF7);
    visit();
    EXPECT_EQ(fileWord(8), 7);
    EXPECT_EQ(fileWord(9), 50);
    EXPECT_EQ(file().size(), 536u);
}

TEST_F(RulesScreen, ThreeOverZeroTwoStoresThirtyTwo) {
    keys().type("3").key(dos::kF7);
    visit();
    EXPECT_EQ(fileWord(3), 32);
    EXPECT_EQ(fileWord(4), 0);
    EXPECT_EQ(fileWord(0), 4);
    EXPECT_EQ(fileWord(5), 10);
}

TEST_F(RulesScreen, EscapeLeavesTheFileAndTheNextVisitShowsItAgain) {
    keys().key(dos::kF7);
    visit();
    const auto saved = file();
    // April steps to May in the record only. The next visit reads the file again, so April comes
    // back.
    toField(5).key(dos::kPageDown);
    keys().byte(dos::kEscape);
    visit();
    EXPECT_EQ(file(), saved);
    EXPECT_EQ(screen.record().word(0), 5);  // the stepped word stays in the record
    look();
    EXPECT_EQ(to(), "02:00 First |Sunday   |April    ");
}

// With no file to read, nothing replaces the record, so the abandoned step to May is still shown.
TEST_F(RulesScreen, WithoutAFileEscapeKeepsTheSteppedWordsForTheNextVisit) {
    toField(5).key(dos::kPageDown);
    keys().byte(dos::kEscape);
    visit();
    look();
    EXPECT_EQ(to(), "02:00 First |Sunday   |May      ");
}

TEST_F(RulesScreen, ANameForAWordOutOfRangeIsBlankAndStepsIntoRange) {
    rules::RulesRecord record = rules::RulesRecord::initial();
    // Month 0 and weekday 9 lie outside the name tables; both must show as blanks rather than stop
    // the screen.
    record.setWord(0, 0);
    record.setWord(7, 9);
    drive.write("localdst.db", std::vector<std::uint8_t>(record.bytes.begin(), record.bytes.end()));
    look();
    EXPECT_EQ(cells(14, 46, 9), "         ");
    EXPECT_EQ(cells(23, 33, 9), "         ");
    toField(5).key(dos::kPageDown);
    look();
    EXPECT_EQ(cells(14, 46, 9), "January  ");  // the file is read again: 0 stepped forward
}

// The note appears when month, ordinal, weekday, hour and minute all agree between the two halves;
// a different hour alone is enough to remove it. The F7 hint has to stay on the line either way.
TEST_F(RulesScreen, ARuleWhoseTwoChangesMeetSaysItKeepsNoDaylightTime) {
    struct Case {
        std::array<std::int16_t, 10> words;
        bool never;
    };
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 1, 1, 1, 0, 0}, true},
        {{3, 5, 1, 2, 0, 3, 5, 1, 2, 0}, true},
        // The same words but for the hour: a rule of one hour's daylight time.
        {{3, 5, 1, 2, 0, 3, 5, 1, 3, 0}, false},
        {{4, 1, 1, 2, 0, 10, 5, 1, 2, 0}, false},
    };
    for (const Case& c : cases) {
        rules::RulesRecord record = rules::RulesRecord::initial();
        for (int w = 0; w < 10; ++w) record.setWord(w, c.words[static_cast<std::size_t>(w)]);
        drive.write("localdst.db",
                    std::vector<std::uint8_t>(record.bytes.begin(), record.bytes.end()));
        look();
        const std::string help = host.display.text(25);
        EXPECT_EQ(help.find("No daylight-saving time") != std::string::npos, c.never) << help;
        EXPECT_NE(help.find("[F7]"), std::string::npos) << help;
    }
}

TEST_F(RulesScreen, AFailedSaveKeepsTheOldFileAndSaysSo) {
    keys().key(dos::kF7);
    visit();
    const auto saved = file();
    // The fault strikes the rename, so the saved bytes must survive. The screen stays open after
    // the failure, which is why look() follows and not visit().
    host.files.injectFault(platform::FileOperation::kRename);
    toField(5).key(dos::kPageDown);
    keys().key(dos::kF7);
    look();
    EXPECT_EQ(file(), saved);
    EXPECT_NE(host.display.text(25).find("could not be saved"), std::string::npos);
    EXPECT_EQ(host.console.beeps(), 1);
    // Once the disk is back, F7 saves and leaves.
    host.files.clearFaults();
    // The step to May was lost when this visit read the old file, so F7 writes April, word 0 = 4.
    keys().key(dos::kF7);
    visit();
    EXPECT_EQ(fileWord(0), 4);  // this visit read the file again
}

TEST_F(RulesScreen, RowsSixToEightAreThisScreensOwn) {
    for (int c = 1; c <= 80; ++c) {
        // Marks the map's own cells, so that any C still on the display came from the map and any
        // blank was drawn by the screen.
        map.character(7, c) = 'C';
        map.character(6, c) = 'C';
    }
    look();
    EXPECT_EQ(host.display.text(6, 1, 12), std::string(12, 'C'));  // before the panel's bytes
    EXPECT_EQ(host.display.text(6, 14, 80), std::string(67, ' '));
    EXPECT_EQ(host.display.utf8(7).substr(0, 18), std::string(18, ' '));
    EXPECT_EQ(host.display.attributeAt(7, 19), 0x76);
    EXPECT_EQ(map.border, 1);
}

}  // namespace
}  // namespace editors
