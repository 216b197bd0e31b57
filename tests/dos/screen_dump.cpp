/*
 * Turns the bytes of a dump into the state of a headless display, and hides chosen cells in the
 * text image drawn from such a display, so that two screens can be compared without their changing
 * parts. loadDump checks the size and the video mode before it touches the display, then copies
 * the cells, palette, border and cursor. maskImage works afterwards on the image as plain text,
 * with masks that parseMask has read. Nothing is kept between calls.
 */
#include "screen_dump.h"

#include <charconv>
#include <sstream>

namespace dosdump {
namespace {

// The parts follow each other without gaps: 4,000 + 16 + 1 + 2 + 2 puts the mode at 4,021, the
// last byte of a dump.
constexpr std::size_t kCells = 4000, kPaletteAt = 4000, kBorderAt = 4016, kShapeAt = 4017,
                      kPositionAt = 4019, kModeAt = 4021;
constexpr std::uint8_t kHiddenBit = 0x20, kStartLineBits = 0x1F;
// The BIOS modes of 80 x 25 text: grey and colour, and monochrome.
constexpr std::uint8_t kTextModes[] = {2, 3, 7};

// Without a dash both ends come from the same text, so "25" gives 25 to 25. Each number must use
// up its whole part, which refuses "5x" and "1-2-3". The upper limit is left to parseMask.
bool parseRange(std::string_view text, int& first, int& last) {
    const auto dash = text.find('-');
    const std::string_view a = text.substr(0, dash);
    const std::string_view b = dash == std::string_view::npos ? a : text.substr(dash + 1);
    const auto one = std::from_chars(a.data(), a.data() + a.size(), first);
    const auto two = std::from_chars(b.data(), b.data() + b.size(), last);
    return one.ec == std::errc() && one.ptr == a.data() + a.size() && two.ec == std::errc() &&
           two.ptr == b.data() + b.size() && first >= 1 && first <= last;
}

// Needs at + 1 inside the vector; loadDump's size check sees to that.
std::uint16_t word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The cells of a row of UTF-8 text, one character each.
std::vector<std::string> cellsOf(const std::string& row) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < row.size();) {
        const auto lead = static_cast<unsigned char>(row[i]);
        // The lead byte alone gives the length: U+2554 begins with E2 and takes three bytes. This
        // holds for well-formed UTF-8 only.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        cells.push_back(row.substr(i, length));
        i += length;
    }
    return cells;
}

bool masked(const std::vector<Mask>& masks, int row, int column) {
    for (const Mask& m : masks)
        if (row >= m.firstRow && row <= m.lastRow && column >= m.firstColumn &&
            column <= m.lastColumn)
            return true;
    return false;
}

}  // namespace

std::optional<Mask> parseMask(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    Mask mask{};
    if (!parseRange(text.substr(0, comma), mask.firstRow, mask.lastRow) ||
        !parseRange(text.substr(comma + 1), mask.firstColumn, mask.lastColumn) ||
        mask.lastRow > platform::kVisibleRows || mask.lastColumn > platform::kColumns)
        return std::nullopt;
    return mask;
}

platform::CursorShape cursorShapeOf(std::uint16_t cx) {
    const std::uint8_t start = static_cast<std::uint8_t>(cx >> 8);
    if (start & kHiddenBit) return platform::CursorShape::kHidden;
    if ((start & kStartLineBits) == 0) return platform::CursorShape::kBlock;
    return platform::CursorShape::kNormal;
}

bool loadDump(const std::vector<std::uint8_t>& bytes, platform::HeadlessDisplay& display,
              std::string& error) {
    if (bytes.size() != kDumpSize) {
        error = "a dump has " + std::to_string(kDumpSize) + " bytes, not " +
                std::to_string(bytes.size());
        return false;
    }
    const std::uint8_t mode = bytes[kModeAt];
    bool text = false;
    for (const std::uint8_t m : kTextModes) text = text || m == mode;
    if (!text) {
        error = "video mode " + std::to_string(mode) + " is no 80 x 25 text mode";
        return false;
    }
    for (std::size_t i = 0; i < kCells; ++i) display.memory()[i] = bytes[i];
    for (int reg = 0; reg < 16; ++reg) display.setPalette(reg, bytes[kPaletteAt + reg]);
    display.setBorder(bytes[kBorderAt]);
    display.setCursorShape(cursorShapeOf(word(bytes, kShapeAt)));
    const std::uint16_t position = word(bytes, kPositionAt);
    // DX counts from 0 with the row in its high byte: 0x0913 becomes row 10, column 20.
    display.setCursor((position >> 8) + 1, (position & 0xFF) + 1);
    return true;
}

std::string maskImage(const std::string& image, const std::vector<Mask>& masks) {
    std::istringstream in(image);
    std::string out, line;
    for (int number = 1; std::getline(in, line); ++number) {
        // The image has a line of characters for each row, then a line of attributes for each; the
        // lines after those pass unchanged.
        if (number <= platform::kVisibleRows) {
            const std::vector<std::string> cells = cellsOf(line);
            line.clear();
            for (std::size_t i = 0; i < cells.size(); ++i)
                line += masked(masks, number, static_cast<int>(i) + 1) ? "?" : cells[i];
        } else if (number <= 2 * platform::kVisibleRows) {
            const int row = number - platform::kVisibleRows;
            // An attribute is two hex digits, so column 63 starts at offset 124.
            for (std::size_t at = 0; at + 1 < line.size(); at += 2)
                if (masked(masks, row, static_cast<int>(at / 2) + 1)) line.replace(at, 2, "??");
        }
        out += line + '\n';
    }
    return out;
}

}  // namespace dosdump
