/*
 * Checks the code page 437 tables in both directions, byte to Unicode and back, and the UTF-8 text
 * made from such bytes. Bytes below 0x20 count as glyphs here, not as control codes.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace platform::cp437 {
namespace {

TEST(Cp437, ControlRangeShowsThePcGlyphs) {
    const std::u32string glyphs = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
    ASSERT_EQ(glyphs.size(), 32u);
    // The index is the byte itself, so the size asserted above keeps glyphs[b] in range; glyphs[3]
    // is the heart of byte 0x03.
    for (int b = 0; b < 32; ++b) EXPECT_EQ(toUnicode(static_cast<std::uint8_t>(b)), glyphs[b]) << b;
    EXPECT_EQ(toUnicode(0x7F), U'⌂');
}

TEST(Cp437, HighHalfAndBoxCharacters) {
    struct Case {
        std::uint8_t byte;
        char32_t unicode;
    };
    const Case cases[] = {{0x80, U'Ç'}, {0x82, U'é'}, {0x90, U'É'},      {0xA4, U'ñ'}, {0xAB, U'½'},
                          {0xAC, U'¼'}, {0xB3, U'│'}, {0xC4, U'─'},      {0xC9, U'╔'}, {0xCD, U'═'},
                          {0xBB, U'╗'}, {0xBA, U'║'}, {0xC8, U'╚'},      {0xBC, U'╝'}, {0xDB, U'█'},
                          {0xE1, U'ß'}, {0xFE, U'■'}, {0xFF, U'\u00A0'}, {'A', U'A'}};
    for (const auto& c : cases) EXPECT_EQ(toUnicode(c.byte), c.unicode) << int(c.byte);
}

TEST(Cp437, EveryByteButNulRoundTrips) {
    for (int b = 1; b < 256; ++b) {
        const auto back = fromUnicode(toUnicode(static_cast<std::uint8_t>(b)));
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, b);
    }
    EXPECT_EQ(fromUnicode(U' '), 0x20);  // the blank is 0x20, not the NUL that also shows blank
    EXPECT_FALSE(fromUnicode(U'€').has_value());
    EXPECT_FALSE(fromUnicode(U'中').has_value());
}

TEST(Cp437, Utf8OfABoxLine) {
    EXPECT_EQ(toUtf8("\xC9\xCD\xBB"), "╔═╗");
    // The length of 3 keeps the NUL, at which a plain literal would end; it comes out as a blank.
    EXPECT_EQ(toUtf8(std::string("a\0b", 3)), "a b");
}

}  // namespace
}  // namespace platform::cp437
