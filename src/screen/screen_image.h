// A screen map: 29 rows of 80 (character, attribute) cells, a border byte and 16 palette bytes,
// 4,657 bytes, exactly as the program keeps it in its data.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace screen {

constexpr int kMapRows = 29;

struct ScreenImage {
    std::array<std::uint8_t, kMapRows * 160> cells{};
    std::uint8_t border = 0;  // border colour plus 1; 0 or above 32 leaves the border
    std::array<std::uint8_t, 16> palette{};

    std::uint8_t& character(int row, int column) { return cells[offset(row, column)]; }
    std::uint8_t& attribute(int row, int column) { return cells[offset(row, column) + 1]; }
    std::uint8_t character(int row, int column) const { return cells[offset(row, column)]; }
    std::uint8_t attribute(int row, int column) const { return cells[offset(row, column) + 1]; }

    // Writes text from (row, column) on, in one attribute.
    void text(int row, int column, std::string_view s, std::uint8_t attr);
    // Fills columns first..last of a row with one character in one attribute.
    void fill(int row, int first, int last, std::uint8_t ch, std::uint8_t attr);
    // Sets the attribute of columns first..last, keeping the characters.
    void paint(int row, int first, int last, std::uint8_t attr);
    // A double-line frame from (top, left) to (bottom, right) in one attribute.
    void doubleFrame(int top, int left, int bottom, int right, std::uint8_t attr);
    // The same with single lines.
    void singleFrame(int top, int left, int bottom, int right, std::uint8_t attr);

  private:
    static int offset(int row, int column) { return (row - 1) * 160 + (column - 1) * 2; }
};
static_assert(sizeof(ScreenImage) == 4657);

// Code page 437 box characters the maps use.
namespace box {
constexpr std::uint8_t kTopLeft = 0xC9, kHorizontal = 0xCD, kTopRight = 0xBB, kVertical = 0xBA,
                       kBottomLeft = 0xC8, kBottomRight = 0xBC, kSingleHorizontal = 0xC4;
constexpr std::uint8_t kSingleTopLeft = 0xDA, kSingleTopRight = 0xBF, kSingleVertical = 0xB3,
                       kSingleBottomLeft = 0xC0, kSingleBottomRight = 0xD9, kSingleCross = 0xC5,
                       kSingleUp = 0xC1, kDoubleDown = 0xD1;
}  // namespace box

}  // namespace screen
