// The field editor: typing under each picture and every editing key.
#include <gtest/gtest.h>

#include "support/form_fixture.h"

namespace screen {
namespace {

using testing_support::asText;
using testing_support::textItem;

// Tests queue keys first and then run a single step(block), so the whole edit plays out inside
// that call. Afterwards they look at the item's bytes, the field's ending key and selection, the
// next field number and the headless display. edit() covers the usual two-field form and copies
// the outcome into the members below, which the next call overwrites, so they must be checked
// before it. Tests that look at a field while it is still being edited build their own block and
// let the keys run out.
class Editor : public ::testing::Test, public testing_support::FormFixture {
  protected:
    // Edits a 6-cell text field holding `start` with the keys the script pushes and returns the
    // item afterwards.
    template <typename Script>
    std::string edit(std::string_view start, Script script,
                     std::size_t picture = PictureBlock::kAny) {
        // Two fields, so that going on to the next one or wrapping back shows in block.next.
        ControlBlock block(2);
        item = textItem<6>(start);
        other = textItem<6>("");
        // The edited field covers row 10, columns 20 to 25, under the picture asked for; the
        // second only serves as a place to go.
        bind(block, {{10, 20, 6, 'I', picture}, {12, 20, 6}}, {item, other});
        // The script must end the field itself, by an ending key or by filling the last cell; when
        // the queue runs dry first, step throws TerminalGone instead of returning.
        script(keys());
        step(block);
        // The block is local to this call, so what the tests check is copied out before it goes.
        ending = block.field(1).endingKey;
        selection = block.field(1).selection;
        next = block.next;
        return asText(item);
    }
    std::array<std::uint8_t, 6> item{}, other{};
    int ending = 0, next = 0;
    std::uint8_t selection = 0;
};

TEST_F(Editor, EditingKeys) {
    using K = platform::HeadlessKeyboard;
    struct Case {
        const char* name;
        const char* start;
        std::function<void(K&)> keys;
        const char* result;
        int ending;
    };
    // 115 means the cursor left the field on the left, 116 on the right, and 500 that the last
    // cell was typed; otherwise the ending is the key itself. Some scripts therefore need no
    // Enter: Tab takes the cursor from cell 1 to cell 6, and the x typed there fills the last cell
    // and ends with 500.
    const std::vector<Case> cases = {
        {"overtype", "ABCDEF", [](K& k) { k.type("xy").byte(13); }, "xyCDEF", 13},
        {"Right then type", "ABCDEF", [](K& k) { k.key(dos::kRight).type("x").byte(13); }, "AxCDEF",
         13},
        {"Left in the first cell ends with 115", "ABCDEF", [](K& k) { k.key(dos::kLeft); },
         "ABCDEF", 115},
        {"End ends the field", "ABCDEF", [](K& k) { k.key(dos::kEnd); }, "ABCDEF", dos::kEnd},
        {"Right at L", "ABCDEF",
         [](K& k) {
             // Five presses bring the cursor from cell 1 to cell 6; the sixth leaves the field.
             for (int i = 0; i < 6; ++i) k.key(dos::kRight);
         },
         "ABCDEF", 116},
        {"Tab moves five", "ABCDEF", [](K& k) { k.byte(9).type("x"); }, "ABCDEx", 500},
        {"Tab past the end ends with 116", "ABCDEF", [](K& k) { k.key(dos::kRight).byte(9); },
         "ABCDEF", 116},
        {"Shift-Tab back to the first cell", "ABCDEF",
         [](K& k) { k.key(dos::kRight).key(dos::kRight).key(dos::kShiftTab).type("x").byte(13); },
         "xBCDEF", 13},
        {"Shift-Tab in the first cell ends with 115", "ABCDEF", [](K& k) { k.key(dos::kShiftTab); },
         "ABCDEF", 115},
        {"Del", "ABCDEF", [](K& k) { k.key(dos::kRight).key(dos::kDelete).byte(13); }, "ACDEF ",
         13},
        {"Backspace", "ABCDEF", [](K& k) { k.key(dos::kRight).key(dos::kRight).byte(8).byte(13); },
         "ACDEF ", 13},
        {"Backspace in the first cell changes nothing and goes on", "ABCDEF",
         [](K& k) { k.byte(8).type("z").byte(13); }, "zBCDEF", 13},
        {"Ctrl-Home deletes left of the cursor", "ABCDEF",
         [](K& k) { k.key(dos::kRight).key(dos::kRight).key(dos::kCtrlHome).type("x").byte(13); },
         "xDEF  ", 13},
        {"Ctrl-Backspace likewise", "ABCDEF", [](K& k) { k.key(dos::kRight).byte(127).byte(13); },
         "BCDEF ", 13},
        {"Ctrl-End clears to the end", "ABCDEF",
         [](K& k) { k.key(dos::kRight).key(dos::kRight).key(dos::kCtrlEnd).byte(13); }, "AB    ",
         13},
        {"Alt-R restores the item", "ABCDEF",
         [](K& k) { k.type("xyz").key(dos::kAltR).type("q").byte(13); }, "qBCDEF", 13},
        {"insert mode", "ABCDEF",
         [](K& k) { k.key(dos::kRight).key(dos::kInsert).type("xy").byte(13); }, "AxyBCD", 13},
        {"insert with a full field loses the last character", "ABCDEF",
         [](K& k) { k.key(dos::kInsert).type("1").byte(13); }, "1ABCDE", 13},
        {"Ins twice is overtype again", "ABCDEF",
         [](K& k) { k.key(dos::kInsert).key(dos::kInsert).type("1").byte(13); }, "1BCDEF", 13},
        {"typing the last cell ends with 500", "ABCDEF", [](K& k) { k.type("123456"); }, "123456",
         500},
        {"Escape ends and still writes", "ABCDEF", [](K& k) { k.type("z").byte(27); }, "zBCDEF",
         27},
        {"Page Up ends", "ABCDEF", [](K& k) { k.key(dos::kPageUp); }, "ABCDEF", dos::kPageUp},
        {"F7 ends", "ABCDEF", [](K& k) { k.key(dos::kF7); }, "ABCDEF", dos::kF7},
    };
    // The cases run on one host, so each edit also has to start in overtype: were insert mode kept
    // from the case before, the single Ins of the full-field case would switch it off and give
    // 1BCDEF.
    for (const auto& c : cases) {
        EXPECT_EQ(edit(c.start, c.keys), c.result) << c.name;
        EXPECT_EQ(ending, c.ending) << c.name;
    }
}

TEST_F(Editor, FieldFullMovesToTheNextField) {
    // No Enter is queued: the sixth character alone ends the field.
    edit("", [](auto& k) { k.type("123456"); });
    EXPECT_EQ(ending, 500);
    EXPECT_EQ(next, 2);
}

TEST_F(Editor, LeftInTheFirstCellGoesToThePreviousField) {
    edit("", [](auto& k) { k.key(dos::kLeft); });
    EXPECT_EQ(next, 2);  // field 1 is the first: the previous input field wraps to field 2
}

TEST_F(Editor, Pictures) {
    struct Case {
        const char* name;
        std::size_t picture;
        std::string typed;
        std::string result;
        // One beep for each character refused; refused characters take no cell, so "-1x2" under
        // digits beeps twice and leaves 12 and four blanks.
        int beeps;
    };
    // Some strings are split because a hex escape swallows every hex digit after it: \xa4 directly
    // followed by 1 would be read as one number.
    const Case cases[] = {
        {"U makes capitals", PictureBlock::kUpper,
         "ab\x82\xa4"
         "1",
         "AB\x90\xa5"
         "1 ",
         0},
        {"8 refuses a minus", PictureBlock::kDigits, "-1x2", "12    ", 2},
        {"9 takes a minus and signs", PictureBlock::kNumeric, "-1.5%", "-1.5% ", 0},
        {"9 refuses letters", PictureBlock::kNumeric, "1a", "1     ", 1},
        {"9 takes currency signs", PictureBlock::kNumeric,
         "\x9c"
         "5",
         "\x9c"
         "5    ",
         0},
        {"X takes anything printable", PictureBlock::kAny, "a-\x82", "a-\x82   ", 0},
        // Ctrl-C (a key in DOS), Ctrl-A, LF, Ctrl-Z: refused under every picture.
        {"X refuses control characters", PictureBlock::kAny, "a\x03\x01\nb\x1A\x1F", "ab    ", 5},
        {"U refuses them", PictureBlock::kUpper, "\x03x", "X     ", 1},
        {"8 refuses them", PictureBlock::kDigits,
         "\x03"
         "1",
         "1     ", 1},
        {"9 refuses them", PictureBlock::kNumeric,
         "\x02"
         "2",
         "2     ", 1},
    };
    for (const auto& c : cases) {
        // The console's count runs on through the cases, so only the difference belongs to this
        // one.
        const int before = host.console.beeps();
        EXPECT_EQ(edit(
                      "", [&](auto& k) { k.type(c.typed).byte(13); }, c.picture),
                  c.result)
            << c.name;
        EXPECT_EQ(host.console.beeps() - before, c.beeps) << c.name;
    }
}

TEST_F(Editor, SelectionFieldEndsOnAnyCharacterWithoutWriting) {
    // The 3 ends the field at once and is reported in selection, with Enter as the ending key
    // although none was pressed.
    EXPECT_EQ(edit(
                  "First ", [](auto& k) { k.type("3"); }, PictureBlock::kSelection),
              "First ");
    EXPECT_EQ(ending, dos::kEnter);
    EXPECT_EQ(selection, '3');
    EXPECT_EQ(next, 1);  // the selection keeps the field
    EXPECT_EQ(row(10, 20, 25), "First ");
    EXPECT_EQ(host.display.cursorShape(), platform::CursorShape::kHidden);
}

TEST_F(Editor, SelectionFieldMovesWithTheArrowsAndIgnoresEditingKeys) {
    struct Case {
        std::uint8_t key;
        // Tells whether the code is queued with key() or byte(); Tab is the plain byte 9, the
        // others are extended keys.
        bool extended;
        int ending;
    };
    const Case cases[] = {{dos::kLeft, true, 115},
                          {dos::kRight, true, 116},
                          {9, false, 116},
                          {dos::kShiftTab, true, 115}};
    for (const auto& c : cases) {
        edit(
            "Last  ",
            [&](auto& k) {
                // None of these four may end the field or change its text, so the ending checked
                // below has to come from the last key.
                k.key(dos::kDelete).byte(8).key(dos::kCtrlEnd).key(dos::kInsert);
                if (c.extended)
                    k.key(c.key);
                else
                    k.byte(c.key);
            },
            PictureBlock::kSelection);
        EXPECT_EQ(ending, c.ending) << int(c.key);
        EXPECT_EQ(row(10, 20, 25), "Last  ");
        // Only a typed character sets the selection; moving away leaves it zero.
        EXPECT_EQ(selection, 0);
    }
}

TEST_F(Editor, HelpLineCursorAndAttributes) {
    ControlBlock block(1);
    block.normalAttribute = 0x2F;
    auto a = textItem<4>("ab");
    bind(block, {{10, 20, 4}}, {a});
    // A different colour is put in the cell beforehand, so the 0x0E found later can only have come
    // from the edit.
    host.display.attribute(10, 20) = 0x31;
    block.field(1).editAttribute = 0x0E;
    // With no ending key the queue runs out in mid-edit, and the screen stays as it was while
    // editing.
    keys().byte('x');
    // While editing, the field shows the edit attribute and the help line its text.
    EXPECT_THROW(step(block), platform::TerminalGone);
    EXPECT_EQ(row(25).substr(0, 9), "help text");
    EXPECT_EQ(host.display.attributeAt(25, 1), 0x2F);
    EXPECT_EQ(host.display.attributeAt(10, 20), 0x0E);
    EXPECT_EQ(host.display.cursorShape(), platform::CursorShape::kBlock);
    // The x went into column 20 and moved the cursor on by one.
    EXPECT_EQ(host.display.cursorColumn(), 21);
}

TEST_F(Editor, TheFieldIsCutAtTheRightMargin) {
    ControlBlock block(1);
    auto a = textItem<10>("");
    bind(block, {{10, 76, 10}}, {a});
    keys().type("12345");
    step(block);
    EXPECT_EQ(block.field(1).endingKey, 500);  // five cells fit, 76-80
    // The item keeps all ten bytes: the five cells off the screen stay blank.
    EXPECT_EQ(asText(a), "12345     ");
}

TEST_F(Editor, InsertMarkerSitsAboveTheCursorAndIsPutBack) {
    ControlBlock block(1);
    auto a = textItem<4>("abcd");
    bind(block, {{10, 20, 4}}, {a});
    // Dots make every cell the marker covers, or leaves alone, visible.
    for (int c = 1; c <= 80; ++c) host.display.character(9, c) = '.';
    keys().key(dos::kInsert);
    EXPECT_THROW(step(block), platform::TerminalGone);
    // The length counts UTF-8 bytes: 19 dots, then three for each arrow and six for the word, 12
    // in all though only eight columns wide. The marker thus begins at column 20, above the
    // cursor.
    EXPECT_EQ(host.display.utf8(9).substr(0, 19 + 12), std::string(19, '.') + "►Insert◄");
    EXPECT_EQ(host.display.attributeAt(9, 21), 0xFF);
}

TEST_F(Editor, MarkerIsRemovedWhenTheFieldEnds) {
    ControlBlock block(1);
    auto a = textItem<4>("abcd");
    block.clockFormat = screen::ClockFormat::kNone;
    // Row 1 has no row above it, so row 2 is watched here; from column 75 an eight-column marker
    // would also run past column 80.
    bind(block, {{1, 75, 4}}, {a});
    for (int c = 1; c <= 80; ++c) host.display.character(2, c) = '.';
    keys().key(dos::kInsert).byte(13);
    step(block);
    // The whole row is compared, so a marker cell left behind anywhere fails the test.
    EXPECT_EQ(row(2), std::string(80, '.'));
}

}  // namespace
}  // namespace screen
