// KEYFEED's screen dumps as golden images: the cells through the CP437 table, the palette and
// border, the cursor's shape and position, masks, and the dumps refused.
#include "dos/screen_dump.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/screen_image.h"

namespace dosdump {
namespace {

// A dump that loadDump accepts, for the tests to alter: blanks in attribute 07, mode 3, and by
// default an underline cursor in the top left corner.
std::vector<std::uint8_t> blankDump(std::uint16_t cx = 0x0607, std::uint16_t dx = 0) {
    std::vector<std::uint8_t> dump(kDumpSize, 0);
    for (std::size_t i = 0; i < 4000; i += 2) dump[i] = ' ', dump[i + 1] = 0x07;
    const std::uint8_t palette[17] = {0,    1,    2,    3,    4,    5,    0x14, 7, 0x38,
                                      0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0};
    for (int i = 0; i < 17; ++i) dump[4000 + i] = palette[i];
    // Low byte first, the order in which loadDump puts the two words together again.
    dump[4017] = static_cast<std::uint8_t>(cx), dump[4018] = static_cast<std::uint8_t>(cx >> 8);
    dump[4019] = static_cast<std::uint8_t>(dx), dump[4020] = static_cast<std::uint8_t>(dx >> 8);
    dump[4021] = 3;
    return dump;
}

// Rows and columns count from 1, at 160 bytes a row: row 25, column 1 is offset 3,840. The
// position is not checked, so callers must stay within 25 by 80.
void put(std::vector<std::uint8_t>& dump, int row, int column, std::uint8_t c, std::uint8_t a) {
    const std::size_t at = static_cast<std::size_t>((row - 1) * 160 + (column - 1) * 2);
    dump[at] = c, dump[at + 1] = a;
}

// Goes the whole way from the dump through the display to its image, so the tests compare what a
// golden image would hold. A refused dump fails the test here without ending it.
std::vector<std::string> linesOf(const std::vector<std::uint8_t>& dump) {
    platform::HeadlessDisplay display;
    std::string error;
    EXPECT_TRUE(loadDump(dump, display, error)) << error;
    std::istringstream in(testing_support::screenImage(display));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ScreenDump, CursorShapes) {
    const std::pair<std::uint16_t, platform::CursorShape> cases[] = {
        {0x2000, platform::CursorShape::kHidden}, {0x2607, platform::CursorShape::kHidden},
        {0x0007, platform::CursorShape::kBlock},  {0x000F, platform::CursorShape::kBlock},
        {0x0607, platform::CursorShape::kNormal}, {0x0D0E, platform::CursorShape::kNormal},
        {0x0107, platform::CursorShape::kNormal},
    };
    for (const auto& [cx, shape] : cases) EXPECT_EQ(cursorShapeOf(cx), shape) << std::hex << cx;
}

TEST(ScreenDump, CellsPaletteBorderAndCursorAsTheGoldenImagesShowThem) {
    auto dump = blankDump(0x0007, 0x0913);  // a block at row 10, column 20
    put(dump, 1, 1, 'A', 0x1E);
    put(dump, 1, 80, 0xC9, 0x4F);  // a frame corner
    put(dump, 25, 1, 0x01, 0x8A);  // a face
    put(dump, 2, 5, 0x00, 0x07);   // a NUL shows as a blank
    // Palette register 1 and the border, each changed from blankDump's value so that a mix-up of
    // offsets would show.
    dump[4001] = 0x39, dump[4016] = 4;
    const auto lines = linesOf(dump);
    // 25 lines of characters, 25 of attributes, then the palette, the border and the cursor.
    ASSERT_EQ(lines.size(), 53u);
    EXPECT_EQ(lines[0], "A" + std::string(78, ' ') + "\u2554");
    EXPECT_EQ(lines[1], std::string(80, ' '));
    EXPECT_EQ(lines[24], "\u263A" + std::string(79, ' '));
    EXPECT_EQ(lines[25].substr(0, 4), "1E07");
    // The last four of 160 digits are columns 79 and 80: the blank's 07 and the corner's 4F.
    EXPECT_EQ(lines[25].substr(156), "074F");
    EXPECT_EQ(lines[49].substr(0, 2), "8A");
    EXPECT_EQ(lines[50], "palette 00 39 02 03 04 05 14 07 38 39 3A 3B 3C 3D 3E 3F");
    EXPECT_EQ(lines[51], "border 4");
    EXPECT_EQ(lines[52], "cursor 10,20 shape 1");
}

TEST(ScreenDump, RefusesWhatIsNoDumpOfATextScreen) {
    platform::HeadlessDisplay display;
    std::string error;
    auto shortDump = blankDump();
    shortDump.pop_back();
    EXPECT_FALSE(loadDump(shortDump, display, error));
    EXPECT_NE(error.find("4022"), std::string::npos) << error;
    auto graphics = blankDump();
    // Mode 0x12 must appear in the message as decimal 18.
    graphics[4021] = 0x12;
    EXPECT_FALSE(loadDump(graphics, display, error));
    EXPECT_NE(error.find("18"), std::string::npos) << error;
    auto mono = blankDump();
    mono[4021] = 7;
    EXPECT_TRUE(loadDump(mono, display, error));
}

TEST(ScreenDump, MasksParse) {
    // The refused ones each break one rule: no comma, row 0, a reversed range, row 26, column 81,
    // a letter for a number, and a character left over.
    const std::pair<const char*, std::optional<Mask>> cases[] = {
        {"1-2,63-80", Mask{1, 2, 63, 80}}, {"1,63-80", Mask{1, 1, 63, 80}},
        {"25,1", Mask{25, 25, 1, 1}},      {"1-2", std::nullopt},
        {"0-2,1-5", std::nullopt},         {"2-1,1-5", std::nullopt},
        {"1-26,1-5", std::nullopt},        {"1-2,70-81", std::nullopt},
        {"1-2,a-5", std::nullopt},         {"1-2,3-5x", std::nullopt},
    };
    for (const auto& [text, mask] : cases) {
        const auto parsed = parseMask(text);
        ASSERT_EQ(parsed.has_value(), mask.has_value()) << text;
        // A refused text has no fields to compare.
        if (!mask) continue;
        EXPECT_EQ(parsed->firstRow, mask->firstRow) << text;
        EXPECT_EQ(parsed->lastRow, mask->lastRow) << text;
        EXPECT_EQ(parsed->firstColumn, mask->firstColumn) << text;
        EXPECT_EQ(parsed->lastColumn, mask->lastColumn) << text;
    }
}

// Two screens that differ only in their clock cells are the same once those are masked, and
// a difference next to the mask still shows.
TEST(ScreenDump, AMaskLeavesOutTheClockCellsOnly) {
    auto before = blankDump(), after = blankDump();
    put(before, 1, 70, 0xB3, 0x1F);  // a line-drawing character: several UTF-8 bytes
    // The same cell with a one-byte character and another attribute. If maskImage counted bytes
    // instead of characters, the two images would come out different.
    put(after, 1, 70, '9', 0x4F);
    platform::HeadlessDisplay a, b;
    std::string error;
    ASSERT_TRUE(loadDump(before, a, error));
    ASSERT_TRUE(loadDump(after, b, error));
    const std::vector<Mask> clock = {{1, 2, 63, 80}};
    const std::string one = maskImage(testing_support::screenImage(a), clock);
    EXPECT_EQ(one, maskImage(testing_support::screenImage(b), clock));
    // Shows that the screens do differ, without which the equality above would prove nothing.
    EXPECT_NE(testing_support::screenImage(a), testing_support::screenImage(b));
    std::istringstream in(one);
    std::string first;
    std::getline(in, first);
    // Columns 63 to 80 are 18 cells, each a single mark whatever the length of the character it
    // replaces.
    EXPECT_EQ(first, std::string(62, ' ') + std::string(18, '?'));
    // Column 62 touches the mask on its left, so a mask one column too wide would hide this
    // change.
    put(after, 1, 62, 'x', 0x07);
    ASSERT_TRUE(loadDump(after, b, error));
    EXPECT_NE(one, maskImage(testing_support::screenImage(b), clock));
}

}  // namespace
}  // namespace dosdump
