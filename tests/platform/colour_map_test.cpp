#include "platform/colour_map.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace platform::colour {
namespace {

constexpr std::array<std::uint8_t, 16> kMenuPalette = {
    0x00, 0x01, 0x02, 0x18, 0x04, 0x36, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x2B, 0x3C, 0x3D, 0x3E, 0x3F};

TEST(Colour, EgaValuesToRgb) {
    struct Case {
        std::uint8_t ega;
        Rgb rgb;
    };
    const Case cases[] = {
        {0x00, {0, 0, 0}},          {0x01, {0, 0, 0xAA}},       {0x02, {0, 0xAA, 0}},
        {0x04, {0xAA, 0, 0}},       {0x07, {0xAA, 0xAA, 0xAA}}, {0x14, {0xAA, 0x55, 0}},
        {0x38, {0x55, 0x55, 0x55}}, {0x3F, {0xFF, 0xFF, 0xFF}}, {0x18, {0, 0x55, 0x55}},
        {0x36, {0xFF, 0xFF, 0x00}}, {0x2B, {0x55, 0xAA, 0xFF}},
    };
    for (const auto& c : cases) EXPECT_EQ(egaToRgb(c.ega), c.rgb) << int(c.ega);
}

// The colours a cell gets come from a table worked out when the program is compiled; for every
// value a palette register can hold, on every depth, it must agree with the nearest-colour
// search, for the foreground and the background register alike.
TEST(Colour, EveryPaletteValueGetsItsNearestColour) {
    for (int value = 0; value < 64; ++value) {
        std::array<std::uint8_t, 16> palette = Display::kDefaultPalette;
        palette[1] = palette[9] = static_cast<std::uint8_t>(value);
        const Rgb rgb = egaToRgb(static_cast<std::uint8_t>(value));
        const int ansi = nearestAnsi16(rgb);
        for (const std::uint8_t attribute : {0x01, 0x10, 0x09}) {
            const bool foreground = (attribute & 0x0F) != 0;
            const auto colourOf = [&](Depth depth) {
                const TerminalStyle style = styleFor(attribute, palette, depth);
                return foreground ? style.foreground : style.background;
            };
            EXPECT_EQ(colourOf(Depth::k256), nearest256(rgb)) << value << " " << int(attribute);
            EXPECT_EQ(colourOf(Depth::k16), ansi) << value << " " << int(attribute);
            EXPECT_EQ(colourOf(Depth::k8), ansi & 7) << value << " " << int(attribute);
            if (foreground) {
                EXPECT_EQ(styleFor(attribute, palette, Depth::k8).bold, ansi >= 8) << value;
            }
        }
    }
}

// The default palette through the 16 ANSI colours: DOS blue-green-red order becomes ANSI's
// red-green-blue order, and the bright half stays bright.
TEST(Colour, DefaultPaletteOnSixteenColours) {
    const std::array<int, 16> ansiOfDos = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int dos = 0; dos < 16; ++dos) {
        const auto style =
            styleFor(static_cast<std::uint8_t>(dos), Display::kDefaultPalette, Depth::k16);
        EXPECT_EQ(style.foreground, ansiOfDos[dos]) << dos;
        EXPECT_EQ(style.background, 0);
    }
    EXPECT_EQ(styleFor(0x70, Display::kDefaultPalette, Depth::k16).background, 7);
    EXPECT_EQ(styleFor(0x1E, Display::kDefaultPalette, Depth::k16).background, 4);
}

TEST(Colour, MenuPaletteRegistersChangeWhatAnIndexShows) {
    // Index 3 holds 0x18 (secondary green and blue: a dark grey-cyan), index 5 0x36 (yellow).
    EXPECT_EQ(styleFor(0x05, kMenuPalette, Depth::k16).foreground, 11);    // bright yellow
    EXPECT_EQ(styleFor(0x30, kMenuPalette, Depth::k16).background, 8);     // 0x18 -> dark grey
    EXPECT_EQ(styleFor(0x0B, kMenuPalette, Depth::k16).foreground, 12);    // 0x2B light blue
    EXPECT_EQ(styleFor(0x06, kMenuPalette, Depth::k16).foreground, 3);     // 0x14 brown
    EXPECT_EQ(styleFor(0x7F, kMenuPalette, Depth::k256).foreground, 231);  // white
    EXPECT_EQ(styleFor(0x7F, kMenuPalette, Depth::k256).background, 248);  // 0xA8 grey
}

TEST(Colour, EightColoursShowBrightAsBoldAndBlinkBlinks) {
    const auto style = styleFor(0x8E, Display::kDefaultPalette, Depth::k8);
    EXPECT_EQ(style.foreground, 3);
    EXPECT_TRUE(style.bold);
    EXPECT_TRUE(style.blink);
    EXPECT_FALSE(styleFor(0x07, Display::kDefaultPalette, Depth::k8).bold);
}

TEST(Colour, MonochromeUsesReverseForDarkOnLight) {
    EXPECT_TRUE(styleFor(0x70, Display::kDefaultPalette, Depth::kMonochrome).reverse);
    EXPECT_FALSE(styleFor(0x07, Display::kDefaultPalette, Depth::kMonochrome).reverse);
    EXPECT_TRUE(styleFor(0x0F, Display::kDefaultPalette, Depth::kMonochrome).bold);
}

TEST(Colour, NearestOf256PicksCubeAndGreys) {
    EXPECT_EQ(nearest256({0, 0, 0}), 16);
    EXPECT_EQ(nearest256({0xFF, 0, 0}), 196);
    EXPECT_EQ(nearest256({0x80, 0x80, 0x80}), 244);
}

}  // namespace
}  // namespace platform::colour
