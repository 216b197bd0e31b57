// Numbers in binary and packed items: display, parsing, storage and classification.
#include "screen/numeric.h"

#include <gtest/gtest.h>

#include "screen/fatal.h"
#include "support/form_fixture.h"

namespace screen {
namespace {

// Checks numbers held in binary, packed and digit items, first by calling the numeric functions on
// tables of values and then by running a form field over scripted keys and an in-memory display. A
// value is a whole number with an implied count of decimals, so 12345 with 2 decimals means
// 123.45. The field tests go through editBinary, which binds an item, lets the service classify
// its bytes, stores a start value, types the keys and reads back both item and cells. That order
// matters, because classifying puts the item back to what it held when bound.
TEST(Numeric, Display) {
    struct Case {
        std::int64_t value;
        int decimals;
        char style;
        int length;
        const char* shown;
    };
    // Zero fills the field with blanks in the ' ' and ',' styles but is written out in the '+'
    // style. Commas appear in the ',', '$' and '+' styles, and a minus sign goes before the dollar
    // sign.
    const Case cases[] = {
        {12345, 2, ' ', 8, "  123.45"},
        {0, 2, ',', 6, "      "},
        {0, 2, '+', 6, " +0.00"},
        {0, 0, '+', 3, " +0"},
        {0, 0, ' ', 3, "   "},
        {1234567, 0, ',', 10, " 1,234,567"},
        {1234567, 2, '$', 10, "$12,345.67"},
        {-1234567, 2, '+', 11, " -12,345.67"},
        {550, 2, '+', 6, " +5.50"},
        {-1400, 2, '+', 6, "-14.00"},
        {-5, 2, ' ', 6, " -0.05"},
        {-42, 0, ',', 5, "  -42"},
        {-1234, 0, '$', 7, "-$1,234"},
        {5, 3, ' ', 6, " 0.005"},
    };
    for (const auto& c : cases) {
        // Starts out true, so the check below passes only if the call itself clears it.
        bool overflow = true;
        EXPECT_EQ(numeric::fieldText(c.value, c.decimals, c.style, c.length, overflow), c.shown)
            << c.value << " style '" << c.style << "'";
        EXPECT_FALSE(overflow);
    }
}

TEST(Numeric, AValueWiderThanItsFieldShowsItsRightmostCells) {
    bool overflow = false;
    // The whole text would be 12345.67, eight cells; the last five are kept and the flag reports
    // the loss.
    EXPECT_EQ(numeric::fieldText(1234567, 2, ' ', 5, overflow), "45.67");
    EXPECT_TRUE(overflow);
}

TEST(Numeric, Parsing) {
    struct Case {
        const char* typed;
        int decimals;
        std::int64_t value;
    };
    // Absent decimals are filled with zeros (7.5 becomes 750) and extra ones are cut, not rounded
    // (7.567 becomes 756). A percent sign turns the scaling off, so 12% stays 12, and a minus sign
    // counts on either side.
    const Case cases[] = {
        {"7.5   ", 2, 750}, {"7.567 ", 2, 756},  {"-3    ", 2, -300}, {"3-    ", 2, -300},
        {"12%   ", 2, 12},  {"$1,234", 0, 1234}, {"  +5.5", 2, 550},  {"      ", 2, 0},
        {"1.2.3 ", 2, 123}, {"14    ", 2, 1400},
    };
    for (const auto& c : cases) EXPECT_EQ(numeric::parse(c.typed, c.decimals), c.value) << c.typed;
    // This value would still fit in std::int64_t, so the parser's limit is tighter than that of
    // its result type.
    EXPECT_FALSE(numeric::parse("1234567890123456789", 0).has_value());
}

TEST(Numeric, StorageRoundTrips) {
    struct Case {
        char storageClass;
        int length;
        std::int64_t value;
        std::vector<std::uint8_t> bytes;
    };
    // 1111 is 0x0457: class '5' stores the low byte first, class '4' the high byte first. Class
    // '3' packs two digits to a byte and ends in a sign half-byte, C for plus and D for minus, so
    // 550 in three bytes is 00 55 0C.
    const Case cases[] = {
        {'5', 2, 1111, {0x57, 0x04}},
        {'4', 2, 1111, {0x04, 0x57}},
        {'5', 2, -1, {0xFF, 0xFF}},
        {'5', 2, -300, {0xD4, 0xFE}},
        {'4', 4, 111111111, {0x06, 0x9F, 0x6B, 0xC7}},
        {'5', 8, 111111111111111111, {0xC7, 0x71, 0x60, 0x84, 0xF7, 0xBE, 0x8A, 0x01}},
        {'3', 3, 550, {0x00, 0x55, 0x0C}},
        {'3', 3, -550, {0x00, 0x55, 0x0D}},
        {'3', 6, 33628500000, {0x33, 0x62, 0x85, 0x00, 0x00, 0x0C}},
        {'5', 1, -5, {0xFB}},
    };
    for (const auto& c : cases) {
        // No expected row contains 0xAA, so a byte that write leaves untouched shows up in the
        // comparison.
        std::vector<std::uint8_t> item(c.bytes.size(), 0xAA);
        ASSERT_TRUE(numeric::write(item, c.length, c.storageClass, c.value)) << c.value;
        EXPECT_EQ(item, c.bytes) << c.value;
        EXPECT_EQ(numeric::read(item, c.length, c.storageClass), c.value) << c.value;
    }
}

TEST(Numeric, ValuesTooWideForTheItemAreRefused) {
    std::vector<std::uint8_t> two = {1, 2};
    EXPECT_FALSE(numeric::write(two, 2, '5', 40000));
    EXPECT_FALSE(numeric::write(two, 2, '4', -40000));
    // A refused write must leave the item as it was; 40000 and -40000 both lie outside the 16-bit
    // range of -32768 to 32767.
    EXPECT_EQ(two, (std::vector<std::uint8_t>{1, 2}));
    std::vector<std::uint8_t> packed = {1, 2};
    EXPECT_FALSE(numeric::write(packed, 2, '3', 1000));  // three digits fit in two bytes
    EXPECT_TRUE(numeric::write(packed, 2, '3', 999));
}

class NumericField : public ::testing::Test, public testing_support::FormFixture {
  protected:
    // A 2-byte low-first binary item with 2 decimals in an 8-cell field.
    std::int16_t editBinary(std::int16_t start, std::string_view typed, char style = ' ') {
        ControlBlock block(1);
        std::array<std::uint8_t, 2> item{};
        block.field(1).decimals = 2;
        block.field(1).editStyle = style;
        bind(block, {{10, 10, 8, 'I', PictureBlock::kNumeric}}, {item});
        // These bytes are 1111 with the low byte first, the pattern by which the service
        // recognizes class '5'.
        item = {0x57, 0x04};
        service.WHAT_TYPE_NBR(block, item);
        EXPECT_EQ(block.field(1).storageClass, '5');
        // Stored only after the classification, which would otherwise wipe the start value by
        // putting back the zeros from binding.
        numeric::write(item, 2, '5', start);
        keys().type(typed).byte(dos::kEnter);
        step(block);
        shown = row(10, 10, 17);
        // Joins the bytes low first; the cast restores the sign, so D4 FE becomes 0xFED4 and then
        // -300.
        return static_cast<std::int16_t>(item[0] | (item[1] << 8));
    }
    std::string shown;
};

TEST_F(NumericField, TypedNumbersAreStoredWithTheirDecimals) {
    struct Case {
        std::int16_t start;
        const char* typed;
        std::int16_t stored;
    };
    // Enter with nothing typed keeps the stored value, with or without a zero start.
    const Case cases[] = {{12345, "", 12345}, {12345, "7.5", 750}, {0, "7.567", 756},
                          {0, "-3", -300},    {0, "12%", 12},      {99, "", 99}};
    for (const auto& c : cases) EXPECT_EQ(editBinary(c.start, c.typed), c.stored) << c.typed;
}

TEST_F(NumericField, ItShowsTheValueAndRetypesFromTheFirstCell) {
    EXPECT_EQ(editBinary(12345, ""), 12345);
    EXPECT_EQ(shown, "  123.45");
    EXPECT_EQ(editBinary(12345, "9"), 900);  // typing in cell 1 blanks the rest of the cells
    // The cells stay as typed after Enter; the 9.00 that was stored is not written back in edited
    // form.
    EXPECT_EQ(shown, "9       ");
}

TEST_F(NumericField, AnEntryTooWideIsRefusedWithTheBell) {
    const int before = host.console.beeps();
    EXPECT_EQ(editBinary(1234, "500"), 1234);  // 50000 does not fit in 2 bytes
    EXPECT_GT(host.console.beeps(), before);
    EXPECT_EQ(shown, "   12.34");
}

TEST_F(NumericField, WhatTypeProbes) {
    struct Case {
        std::vector<std::uint8_t> probe;
        char storageClass;
    };
    // The binary, digit and packed probes are all runs of the digit 1, as long as the item can
    // hold: 1111 in two bytes, 111111111 in four, 11111 in three packed bytes.
    const Case cases[] = {
        {{0x57, 0x04}, '5'},
        {{0x04, 0x57}, '4'},
        {{0xC7, 0x6B, 0x9F, 0x06}, '5'},
        {{0x06, 0x9F, 0x6B, 0xC7}, '4'},
        {{0x01, 0x8A, 0xBE, 0xF7, 0x84, 0x60, 0x71, 0xC7}, '4'},
        {{'1', '1', '1'}, '9'},
        {{0x11, 0x11, 0x1C}, '3'},
        {{0x12, 0x34}, 0},  // no match leaves the class alone
    };
    for (const auto& c : cases) {
        ControlBlock block(1);
        // Binding happens while the item holds 0x20, so finding 0x20 again afterwards shows that
        // the probe bytes were replaced by the earlier contents.
        std::vector<std::uint8_t> item(c.probe.size(), 0x20);
        bind(block, {{10, 10, 4}}, {item});
        item = c.probe;
        service.WHAT_TYPE_NBR(block, item);
        EXPECT_EQ(block.field(1).storageClass, c.storageClass);
        EXPECT_EQ(item, std::vector<std::uint8_t>(c.probe.size(), 0x20));  // put back
    }
}

TEST_F(NumericField, WhatTypeStopsOnAnImpossibleLength) {
    ControlBlock block(1);
    std::array<std::uint8_t, 3> item{};
    bind(block, {{10, 10, 4}}, {item});
    // Neither digit characters nor a packed number, since the last half-byte is 3 and no sign, so
    // the bytes are taken for binary, which has no three-byte form.
    item = {0x01, 0x02, 0x03};
    try {
        service.WHAT_TYPE_NBR(block, item);
        FAIL() << "no stop";
    } catch (const FatalStop& stop) {
        EXPECT_EQ(stop.text, "IT MUST BE BINARY, BUT FLD LEN = 3");
    }
}

}  // namespace
}  // namespace screen
