// From a DOS attribute through the palette registers to the nearest colour a terminal has.
#pragma once

#include <array>
#include <cstdint>

namespace platform::colour {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// A 6-bit EGA palette value rgbRGB: the primary bits (0-2, blue green red) weigh 0xAA,
// the secondary bits (3-5) 0x55.
Rgb egaToRgb(std::uint8_t value);

enum class Depth { kMonochrome, k8, k16, k256 };

// What one cell looks like on the terminal: colour numbers in the terminal's own (ANSI) order.
struct TerminalStyle {
    int foreground = 7;
    int background = 0;
    bool bold = false;
    bool reverse = false;
    bool blink = false;
    bool operator==(const TerminalStyle&) const = default;
};

// The nearest of the 16 ANSI colours (ANSI order: 1 red, 2 green, 4 blue; 8-15 bright).
int nearestAnsi16(Rgb rgb);
// The nearest colour of the xterm 256-colour cube and grey ramp (16-255), which, unlike 0-15,
// do not change with the user's theme.
int nearest256(Rgb rgb);

// Attribute bits 0-3 foreground, 4-6 background, 7 blink; each colour index picks a palette
// register.
TerminalStyle styleFor(std::uint8_t attribute, const std::array<std::uint8_t, 16>& palette,
                       Depth depth);

}  // namespace platform::colour
