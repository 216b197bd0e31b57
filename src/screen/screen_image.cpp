#include "screen/screen_image.h"

namespace screen {

void ScreenImage::text(int row, int column, std::string_view s, std::uint8_t attr) {
    for (char c : s) {
        if (column > 80) break;
        character(row, column) = static_cast<std::uint8_t>(c);
        attribute(row, column) = attr;
        ++column;
    }
}

void ScreenImage::fill(int row, int first, int last, std::uint8_t ch, std::uint8_t attr) {
    for (int column = first; column <= last; ++column) {
        character(row, column) = ch;
        attribute(row, column) = attr;
    }
}

void ScreenImage::paint(int row, int first, int last, std::uint8_t attr) {
    for (int column = first; column <= last; ++column) attribute(row, column) = attr;
}

void ScreenImage::doubleFrame(int top, int left, int bottom, int right, std::uint8_t attr) {
    fill(top, left + 1, right - 1, box::kHorizontal, attr);
    fill(bottom, left + 1, right - 1, box::kHorizontal, attr);
    for (int row = top + 1; row < bottom; ++row) {
        fill(row, left, left, box::kVertical, attr);
        fill(row, right, right, box::kVertical, attr);
    }
    fill(top, left, left, box::kTopLeft, attr);
    fill(top, right, right, box::kTopRight, attr);
    fill(bottom, left, left, box::kBottomLeft, attr);
    fill(bottom, right, right, box::kBottomRight, attr);
}

}  // namespace screen
