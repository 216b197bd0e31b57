#include "platform/colour_map.h"

#include <climits>

namespace platform::colour {
namespace {

// The ANSI colours as a VGA shows them; ANSI 3 is the VGA's brown, like DOS colour 6.
constexpr std::array<Rgb, 16> kAnsi16 = {{
    {0x00, 0x00, 0x00},
    {0xAA, 0x00, 0x00},
    {0x00, 0xAA, 0x00},
    {0xAA, 0x55, 0x00},
    {0x00, 0x00, 0xAA},
    {0xAA, 0x00, 0xAA},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0xFF, 0x55, 0x55},
    {0x55, 0xFF, 0x55},
    {0xFF, 0xFF, 0x55},
    {0x55, 0x55, 0xFF},
    {0xFF, 0x55, 0xFF},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

constexpr std::array<int, 6> kCubeLevels = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

constexpr int distance(Rgb a, Rgb b) {
    // Weighted like the eye: green counts most, blue least.
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

constexpr Rgb xterm256(int index) {
    if (index < 16) return kAnsi16[index];
    if (index < 232) {
        const int i = index - 16;
        return {kCubeLevels[i / 36], kCubeLevels[(i / 6) % 6], kCubeLevels[i % 6]};
    }
    const int level = 8 + 10 * (index - 232);
    return {level, level, level};
}

constexpr int luminance(Rgb c) {
    return 3 * c.r + 6 * c.g + c.b;
}

constexpr Rgb rgbOf(std::uint8_t v) {
    auto level = [v](int primaryBit, int secondaryBit) {
        return ((v >> primaryBit) & 1) * 0xAA + ((v >> secondaryBit) & 1) * 0x55;
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

constexpr int nearestOf(Rgb rgb, int first, int last) {
    int best = first, bestDistance = INT_MAX;
    for (int i = first; i <= last; ++i) {
        const int d = distance(rgb, xterm256(i));
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

// A palette register holds one of 64 values, so the nearest terminal colour of each is worked
// out here, when the program is compiled, instead of by a search for every attribute shown.
constexpr std::size_t kPaletteValues = 64;
struct Nearest {
    std::array<std::uint8_t, kPaletteValues> ansi16{}, xterm256{};
};
constexpr Nearest kNearest = [] {
    Nearest nearest;
    for (std::size_t v = 0; v < kPaletteValues; ++v) {
        const Rgb rgb = rgbOf(static_cast<std::uint8_t>(v));
        nearest.ansi16[v] = static_cast<std::uint8_t>(nearestOf(rgb, 0, 15));
        nearest.xterm256[v] = static_cast<std::uint8_t>(nearestOf(rgb, 16, 255));
    }
    return nearest;
}();

}  // namespace

Rgb egaToRgb(std::uint8_t v) {
    return rgbOf(v);
}

int nearestAnsi16(Rgb rgb) {
    return nearestOf(rgb, 0, 15);
}

int nearest256(Rgb rgb) {
    return nearestOf(rgb, 16, 255);
}

TerminalStyle styleFor(std::uint8_t attribute, const std::array<std::uint8_t, 16>& palette,
                       Depth depth) {
    // The bits above a register's six mean nothing to the colour.
    const std::uint8_t fgValue = palette[attribute & 0x0F] & (kPaletteValues - 1);
    const std::uint8_t bgValue = palette[(attribute >> 4) & 0x07] & (kPaletteValues - 1);
    const Rgb fg = rgbOf(fgValue), bg = rgbOf(bgValue);
    TerminalStyle style;
    style.blink = (attribute & 0x80) != 0;
    switch (depth) {
        case Depth::kMonochrome:
            // Light on dark stays plain; dark on light becomes reverse video; bright is bold.
            style.reverse = luminance(bg) > luminance(fg);
            style.bold = luminance(style.reverse ? bg : fg) > luminance({0xAA, 0xAA, 0xAA});
            break;
        case Depth::k8:
            style.foreground = kNearest.ansi16[fgValue];
            style.background = kNearest.ansi16[bgValue] & 7;
            style.bold = style.foreground >= 8;
            style.foreground &= 7;
            break;
        case Depth::k16:
            style.foreground = kNearest.ansi16[fgValue];
            style.background = kNearest.ansi16[bgValue];
            break;
        case Depth::k256:
            style.foreground = kNearest.xterm256[fgValue];
            style.background = kNearest.xterm256[bgValue];
            break;
    }
    return style;
}

}  // namespace platform::colour
