// The form step: refresh pass, return code, and the next-field rules.
#include <gtest/gtest.h>

#include "screen/next_field.h"
#include "support/form_fixture.h"

namespace screen {
namespace {

using testing_support::FieldSpec;

// A form of three rows: row 5 has fields at columns 10, 30, 50; row 8 at 10 and 40; row 12 one
// field at 20 with an output field before it and an inactive one after.
ControlBlock rowsForm() {
    ControlBlock block(8);
    const struct {
        int row, column;
        char kind;
    } layout[] = {{5, 10, 'I'}, {5, 30, 'I'}, {5, 50, 'i'},  {8, 10, 'I'},
                  {8, 40, 'I'}, {12, 5, 'O'}, {12, 20, 'I'}, {12, 60, ' '}};
    // The layout counts from 0 and the block's fields from 1, so the expected numbers below are
    // one higher than the index.
    for (int i = 0; i < 8; ++i) {
        block.field(i + 1).row = layout[i].row;
        block.field(i + 1).column = layout[i].column;
        block.field(i + 1).kind = layout[i].kind;
    }
    return block;
}

TEST(NextField, Rules) {
    const ControlBlock block = rowsForm();
    struct Case {
        const char* name;
        // Row and column are the cursor's place, not the field's start: the field-full case has
        // left field 2, which starts at column 30, with the cursor on 31.
        int current, key, row, column;
        std::uint8_t selection;
        int next;
    };
    // Up and Down go to the nearest row with an input field, wrapping at the ends, and there take
    // the last field that starts at or left of the cursor. Down from row 5 at column 35 finds
    // starts 10 and 40 on row 8 and takes 10, which is field 4; at column 55 it takes 40, field 5.
    // The lower-case i of field 3 counts as input, and a selection character outranks the key, so
    // Enter with 3 stays put.
    const Case cases[] = {
        {"Enter steps forward", 1, dos::kEnter, 5, 10, 0, 2},
        {"Enter skips output and wraps past inactive", 7, dos::kEnter, 12, 20, 0, 1},
        {"Enter on 5 skips output field 6", 5, dos::kEnter, 8, 40, 0, 7},
        {"field full steps forward", 2, 500, 5, 31, 0, 3},
        {"Escape steps forward", 3, dos::kEscape, 5, 50, 0, 4},
        {"Page Down steps forward", 4, dos::kPageDown, 8, 10, 0, 5},
        {"F1 keeps the field", 2, dos::kF1, 5, 30, 0, 2},
        {"F10 keeps the field", 2, dos::kF10, 5, 30, 0, 2},
        {"Alt-F10 keeps the field", 2, 113, 5, 30, 0, 2},
        {"a selection character keeps the field", 3, dos::kEnter, 5, 50, '3', 3},
        {"Home", 5, dos::kHome, 8, 40, 0, 1},
        {"End skips inactive last field", 1, dos::kEnd, 5, 10, 0, 7},
        {"Down to the field left of the column", 2, dos::kDown, 5, 35, 0, 4},
        {"Down lands on the right field", 3, dos::kDown, 5, 55, 0, 5},
        {"Down from the lowest row wraps to the top", 7, dos::kDown, 12, 20, 0, 1},
        {"Down with the column far right of the top row", 7, dos::kDown, 12, 75, 0, 3},
        {"Up to the field left of the column", 7, dos::kUp, 12, 20, 0, 4},
        {"Up at a right column", 5, dos::kUp, 8, 45, 0, 2},
        {"Up from the top row wraps to the last", 1, dos::kUp, 5, 10, 0, 7},
        {"Ctrl-Left steps back", 4, dos::kCtrlLeft, 8, 10, 0, 3},
        {"Ctrl-Left on the first wraps", 1, dos::kCtrlLeft, 5, 10, 0, 7},
        {"Ctrl-Right steps forward", 1, dos::kCtrlRight, 5, 10, 0, 2},
        {"first step on the output field", 6, 0, 12, 5, 0, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextField(block, c.current, c.key, c.selection, c.row, c.column), c.next)
            << c.name;
}

TEST(NextField, AFormWithoutInputStays) {
    ControlBlock block(3);
    for (int i = 1; i <= 3; ++i) block.field(i).kind = 'O';
    // With nothing to move to, the search must come to an end and give back the current field,
    // whether it steps, changes rows or jumps to the first.
    EXPECT_EQ(nextField(block, 2, dos::kEnter, 0, 1, 1), 2);
    EXPECT_EQ(nextField(block, 2, dos::kDown, 0, 1, 1), 2);
    EXPECT_EQ(nextField(block, 2, dos::kHome, 0, 1, 1), 2);
}

class Form : public ::testing::Test, public testing_support::FormFixture {};

TEST_F(Form, OutputFieldsFollowTheirItemsAndOnceFieldsDoNot) {
    ControlBlock block(3);
    auto out = testing_support::textItem<3>("AAA");
    auto once = testing_support::textItem<3>("BBB");
    auto in = testing_support::textItem<3>("CCC");
    // An O field is drawn from its item again at each step. A K field is drawn once and its kind
    // turned to k, which keeps later changes of the item off the screen.
    bind(block, {{3, 1, 3, 'O'}, {3, 10, 3, 'K'}, {3, 20, 3, 'I'}}, {out, once, in});
    // Queued for the second step: the first one starts on an output field, takes no key and only
    // moves on to field 3.
    keys().byte(dos::kEnter);
    EXPECT_EQ(step(block), 1);  // the first step on output field 1 edits nothing
    EXPECT_EQ(block.next, 3);
    EXPECT_EQ(row(3, 1, 22), "AAA      BBB       CCC");
    EXPECT_EQ(block.field(2).kind, 'k');
    out = testing_support::textItem<3>("XXX");
    once = testing_support::textItem<3>("YYY");
    EXPECT_EQ(step(block), 1);  // Enter on the input field, nothing typed
    EXPECT_EQ(row(3, 1, 22), "XXX      BBB       CCC");
}

TEST_F(Form, ReturnCodeSaysWhetherTheItemChanged) {
    ControlBlock block(2);
    auto a = testing_support::textItem<4>("ABCD");
    auto b = testing_support::textItem<4>("WXYZ");
    bind(block, {{5, 1, 4}, {5, 10, 4}}, {a, b});
    keys().type("AB").byte(dos::kEnter);  // retyping the same text
    EXPECT_EQ(step(block), 1);
    keys().type("Q").byte(dos::kEnter);
    // The first Enter has moved the block on to field 2, so the Q goes into the second item.
    EXPECT_EQ(step(block), 0);
    EXPECT_EQ(testing_support::asText(b), "QXYZ");
    block.next = 1;
    block.field(1).kind = ' ';
    // So 0 does not always mean a changed item: a step on an inactive field returns it as well.
    EXPECT_EQ(step(block), 0);  // an inactive current field
}

TEST_F(Form, EnterOnTheLastInputWrapsAndTheKeyIsStored) {
    ControlBlock block(2);
    auto a = testing_support::textItem<2>("");
    auto b = testing_support::textItem<2>("");
    bind(block, {{5, 1, 2}, {6, 1, 2}}, {a, b});
    // One Enter for each step, as a step returns once its field has ended.
    keys().byte(dos::kEnter).byte(dos::kEnter);
    step(block);
    EXPECT_EQ(block.next, 2);
    step(block);
    EXPECT_EQ(block.next, 1);
    EXPECT_EQ(block.field(2).endingKey, dos::kEnter);
}

TEST_F(Form, FunctionKeyEndsTheStepOnTheSameField) {
    ControlBlock block(2);
    auto a = testing_support::textItem<2>("");
    auto b = testing_support::textItem<2>("");
    bind(block, {{5, 1, 2}, {6, 1, 2}}, {a, b});
    keys().key(dos::kF7);
    step(block);
    EXPECT_EQ(block.field(1).endingKey, dos::kF7);
    // The caller can act on the key and then run the step again on the field the user was in.
    EXPECT_EQ(block.next, 1);
}

}  // namespace
}  // namespace screen
