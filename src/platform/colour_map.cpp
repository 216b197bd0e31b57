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

int distance(Rgb a, Rgb b) {
    // Weighted like the eye: green counts most, blue least.
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

Rgb xterm256(int index) {
    if (index < 16) return kAnsi16[index];
    if (index < 232) {
        const int i = index - 16;
        return {kCubeLevels[i / 36], kCubeLevels[(i / 6) % 6], kCubeLevels[i % 6]};
    }
    const int level = 8 + 10 * (index - 232);
    return {level, level, level};
}

int luminance(Rgb c) {
    return 3 * c.r + 6 * c.g + c.b;
}

}  // namespace

Rgb egaToRgb(std::uint8_t v) {
    auto level = [v](int primaryBit, int secondaryBit) {
        return ((v >> primaryBit) & 1) * 0xAA + ((v >> secondaryBit) & 1) * 0x55;
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

int nearestAnsi16(Rgb rgb) {
    int best = 0, bestDistance = INT_MAX;
    for (int i = 0; i < 16; ++i) {
        const int d = distance(rgb, kAnsi16[i]);
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

int nearest256(Rgb rgb) {
    int best = 16, bestDistance = INT_MAX;
    for (int i = 16; i < 256; ++i) {
        const int d = distance(rgb, xterm256(i));
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

TerminalStyle styleFor(std::uint8_t attribute, const std::array<std::uint8_t, 16>& palette,
                       Depth depth) {
    const Rgb fg = egaToRgb(palette[attribute & 0x0F]);
    const Rgb bg = egaToRgb(palette[(attribute >> 4) & 0x07]);
    TerminalStyle style;
    style.blink = (attribute & 0x80) != 0;
    switch (depth) {
        case Depth::kMonochrome:
            // Light on dark stays plain; dark on light becomes reverse video; bright is bold.
            style.reverse = luminance(bg) > luminance(fg);
            style.bold = luminance(style.reverse ? bg : fg) > luminance({0xAA, 0xAA, 0xAA});
            break;
        case Depth::k8:
            style.foreground = nearestAnsi16(fg);
            style.background = nearestAnsi16(bg) & 7;
            style.bold = style.foreground >= 8;
            style.foreground &= 7;
            break;
        case Depth::k16:
            style.foreground = nearestAnsi16(fg);
            style.background = nearestAnsi16(bg);
            break;
        case Depth::k256:
            style.foreground = nearest256(fg);
            style.background = nearest256(bg);
            break;
    }
    return style;
}

}  // namespace platform::colour
