/*
 * Draws text, runs of cells and box frames into a map's cell array; the display itself is not
 * touched. Both frame styles go through one helper, which builds its lines and corners from fill.
 * Rows and columns count from 1, and only text checks for the right edge, so the other calls need
 * coordinates inside the map.
 */
#include "screen/screen_image.h"

namespace screen {

void ScreenImage::text(int row, int column, std::string_view s, std::uint8_t attr) {
    for (char c : s) {
        // Rows lie end to end in the array, so column 81 would be the first cell of the next row.
        if (column > 80) break;
        character(row, column) = static_cast<std::uint8_t>(c);
        attribute(row, column) = attr;
        ++column;
    }
}

// Both ends are included: first equal to last fills one cell, and last below first fills none.
void ScreenImage::fill(int row, int first, int last, std::uint8_t ch, std::uint8_t attr) {
    for (int column = first; column <= last; ++column) {
        character(row, column) = ch;
        attribute(row, column) = attr;
    }
}

void ScreenImage::paint(int row, int first, int last, std::uint8_t attr) {
    for (int column = first; column <= last; ++column) attribute(row, column) = attr;
}

namespace {

struct FrameCharacters {
    std::uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

// Lines stop one cell short of the corners, which are set separately. A frame from (1, 1) to (3,
// 4) has horizontals in columns 2 to 3 and verticals in row 2; the inside is left as it was.
void frame(ScreenImage& map, int top, int left, int bottom, int right, std::uint8_t attr,
           const FrameCharacters& c) {
    map.fill(top, left + 1, right - 1, c.horizontal, attr);
    map.fill(bottom, left + 1, right - 1, c.horizontal, attr);
    for (int row = top + 1; row < bottom; ++row) {
        map.fill(row, left, left, c.vertical, attr);
        map.fill(row, right, right, c.vertical, attr);
    }
    map.fill(top, left, left, c.topLeft, attr);
    map.fill(top, right, right, c.topRight, attr);
    map.fill(bottom, left, left, c.bottomLeft, attr);
    map.fill(bottom, right, right, c.bottomRight, attr);
}

}  // namespace

void ScreenImage::doubleFrame(int top, int left, int bottom, int right, std::uint8_t attr) {
    frame(*this, top, left, bottom, right, attr,
          {box::kHorizontal, box::kVertical, box::kTopLeft, box::kTopRight, box::kBottomLeft,
           box::kBottomRight});
}

void ScreenImage::singleFrame(int top, int left, int bottom, int right, std::uint8_t attr) {
    frame(*this, top, left, bottom, right, attr,
          {box::kSingleHorizontal, box::kSingleVertical, box::kSingleTopLeft, box::kSingleTopRight,
           box::kSingleBottomLeft, box::kSingleBottomRight});
}

}  // namespace screen
