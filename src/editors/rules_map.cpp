/*
 * Paints the screen map that the two rule screens share, cell by cell, with rows and columns
 * counted from 1. Most of the picture is common to both; rows 6 to 8 have two versions, and each
 * screen puts its own there before it shows the map. Painting goes from background to detail, so a
 * later call overwrites an earlier one and the order matters.
 */
#include "editors/rules_map.h"

#include <algorithm>

namespace editors {
namespace {

constexpr std::uint8_t kBlank = 0x07;  // spaces on a black background

// The panel covers columns 17 to 62. Row 7 is pieced together from two margins and a line between
// them, columns 19 to 60.
void panelRows(screen::ScreenImage& map) {
    for (int row = 6; row <= 8; ++row) map.fill(row, 1, 80, ' ', kBlank);
    map.fill(6, 17, 62, ' ', 0x7F);
    map.fill(7, 17, 18, ' ', 0x7F);
    map.fill(7, 61, 62, ' ', 0x7F);
    map.fill(7, 19, 60, screen::box::kSingleHorizontal, 0x76);
    map.fill(8, 17, 62, ' ', 0x7F);
}

void cityRows(screen::ScreenImage& map) {
    for (int row = 6; row <= 8; ++row) map.fill(row, 1, 80, ' ', kBlank);
    map.fill(6, 1, 80, ' ', 0x0F);
    map.fill(7, 17, 17, ' ', 0x7F);
    map.fill(7, 18, 19, ' ', 0x7E);
    // Character 0 marks the cells of an input field. The three spans here are 20, 8 and 6 cells
    // wide and match the places where TlvECity binds the name, the observe text and the offset.
    map.fill(7, 20, 39, 0, 0x29);
    map.fill(7, 40, 40, ' ', 0x7E);
    map.fill(7, 41, 48, 0, 0x29);
    map.fill(7, 49, 49, ' ', 0x76);
    map.fill(7, 50, 62, ' ', 0x7F);
    map.text(7, 50, "observe", 0x7F);
    map.text(8, 17, "   Daylight Savings Time.        GMT ", 0x7F);
    map.fill(8, 54, 59, 0, 0x29);
    map.fill(8, 60, 62, ' ', 0x7F);
}

// Rows 6-8 belong to whichever rule screen paints the map: the bytes from the attribute of
// row 6, column 13 to the attribute of row 8, column 65.
void putRows(screen::ScreenImage& map, void (*rows)(screen::ScreenImage&)) {
    // The rows are painted on a scratch image first, because the painters fill whole rows and only
    // part of these may reach the lent map.
    screen::ScreenImage part;
    rows(part);
    // A row is 160 bytes, a character and an attribute for each of 80 cells. The range runs from
    // byte 825 to byte 1249, both included, hence the + 1 at the end of the copy; row 7 falls
    // inside it completely.
    const std::size_t first = 5 * 160 + 12 * 2 + 1, last = 7 * 160 + 64 * 2 + 1;
    std::copy(part.cells.begin() + first, part.cells.begin() + last + 1, map.cells.begin() + first);
}

}  // namespace

void putRulesPanel(screen::ScreenImage& map) {
    putRows(map, panelRows);
}
void putCityLine(screen::ScreenImage& map) {
    putRows(map, cityRows);
}

screen::ScreenImage rulesMap() {
    using namespace screen::box;
    screen::ScreenImage map;
    // Gives every cell a known character and attribute before the boxes go on top.
    for (int row = 1; row <= screen::kMapRows; ++row) map.fill(row, 1, 80, ' ', kBlank);
    // Title.
    map.doubleFrame(1, 18, 5, 61, 0x07);
    map.text(2, 19, "  Daylight Savings Time - Define Rules    ", 0x3F);
    map.fill(3, 19, 19, ' ', 0x3F);
    map.fill(3, 60, 60, ' ', 0x3F);
    map.fill(3, 20, 20, ' ', 0x37);
    map.fill(3, 21, 58, kSingleHorizontal, 0x37);
    map.fill(3, 59, 59, ' ', 0x37);
    map.fill(4, 19, 60, ' ', 0x3F);
    map.paint(4, 21, 49, 0x3E);
    // Called directly rather than through putRows, so here rows 6 to 8 are painted over their full
    // width.
    cityRows(map);
    // The change to daylight time.
    map.doubleFrame(10, 16, 15, 63, 0x04);
    for (int row = 11; row <= 14; ++row) map.fill(row, 17, 62, ' ', 0x47);
    map.text(11, 19, "Date to change ", 0x4D);
    // 0xCD is the surrounding 0x4D with the top bit set, which sets the word apart from its line.
    // FROM in the lower box does the same, with 0x9E over 0x1E.
    map.text(11, 34, "TO ", 0xCD);
    map.text(11, 37, "Daylight Savings Time", 0x4D);
    map.fill(11, 59, 61, ' ', 0x4D);
    map.fill(12, 19, 61, ' ', 0x4D);
    map.text(12, 19, "    from Standard Time", 0x4D);
    map.fill(13, 19, 51, ' ', 0x4D);
    map.text(13, 19, "Time of Day: ", 0x4D);
    // The zero-filled spans in this box are the first five entries of kLayout in rule_fields.cpp:
    // two of 2 cells on row 13, then 6, 9 and 9 cells on row 14. Moving one means moving the
    // other.
    map.fill(13, 32, 33, 0, 0x5C);
    map.text(13, 34, ":", 0x4D);
    map.fill(13, 35, 36, 0, 0x5C);
    map.fill(13, 52, 60, ' ', 0x4C);
    map.fill(14, 19, 60, ' ', 0x4D);
    map.text(14, 19, "on the ", 0x4D);
    map.fill(14, 26, 31, 0, 0x5C);
    map.fill(14, 33, 41, 0, 0x5C);
    map.text(14, 42, " of ", 0x4D);
    map.fill(14, 46, 54, 0, 0x5C);
    // How to use it.
    map.text(16, 19, "Use the [PageUp], [PageDown] keys to toggle ", 0x05);
    map.text(17, 19, "through", 0x05);
    map.text(17, 27, "the different values.", 0x05);
    // Codes 18h to 1Bh are the up, down, right and left arrows in the PC's character set.
    map.text(17, 49, " Use \x18\x19\x1A\x1B to ", 0x05);
    map.text(18, 19, "move from field to field.", 0x05);
    // The change back to standard time.
    map.doubleFrame(19, 16, 24, 63, 0x02);
    map.fill(20, 17, 62, ' ', 0x1E);
    map.text(20, 17, "  Date to change ", 0x1E);
    map.text(20, 34, "FROM ", 0x9E);
    map.text(20, 39, "Daylight Savings Time", 0x1E);
    map.fill(21, 17, 62, ' ', 0x1E);
    map.text(21, 17, "      to Standard Time", 0x1E);
    map.fill(22, 17, 62, ' ', 0x1E);
    map.text(22, 17, "  Time of Day: ", 0x1E);
    // The fields of this box sit in the same columns as those above, nine rows lower, and belong
    // to the last five entries of kLayout.
    map.fill(22, 32, 33, 0, 0x3A);
    map.text(22, 34, ":", 0x1E);
    map.fill(22, 35, 36, 0, 0x3A);
    map.fill(23, 17, 62, ' ', 0x1E);
    map.text(23, 17, "  on the ", 0x1E);
    map.fill(23, 26, 31, 0, 0x3A);
    map.fill(23, 33, 41, 0, 0x3A);
    map.text(23, 42, " of ", 0x1E);
    map.fill(23, 46, 54, 0, 0x3A);
    map.border = 1;
    map.palette = {0x00, 0x01, 0x3B, 0x18, 0x04, 0x05, 0x14, 0x07,
                   0x38, 0x39, 0x3A, 0x2B, 0x3C, 0x3D, 0x3E, 0x3F};
    return map;
}

}  // namespace editors
