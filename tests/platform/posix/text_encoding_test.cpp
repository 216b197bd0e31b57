// Code page 437 on a terminal in an 8-bit codeset: characters through iconv, boxes through the
// terminal's line-drawing set, typed bytes back to code page 437.
#include "platform/posix/text_encoding.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

const LineDrawing kVt100{"``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x0e", "\x0f"};

TEST(TextEncoding, Latin1TerminalsGetTheirOwnBytesAndLineDrawing) {
    const auto latin1 = legacyEncoding("ISO-8859-1", kVt100);
    ASSERT_TRUE(latin1);
    struct Case {
        std::uint8_t cp437;
        std::string sent;
    };
    const Case table[] = {
        {'A', "A"},
        {0x82, "\xE9"},       // é
        {0x9C, "\xA3"},       // £
        {0xCD, "\x0eq\x0f"},  // ═ drawn single, as the terminal can
        {0xBA, "\x0ex\x0f"},  // ║
        {0xC9, "\x0el\x0f"},  // ╔
        {0xB1,
         "\x0e"
         "a\x0f"},    // ▒
        {0x03, "?"},  // ♥: neither in the codeset nor a line-drawing character
    };
    for (const auto& c : table)
        EXPECT_EQ(latin1->glyphs[c.cp437], c.sent) << static_cast<int>(c.cp437);
    EXPECT_EQ(latin1->typed[0xE9 - 0x80], std::optional<std::uint8_t>(0x82));  // é typed
    EXPECT_EQ(latin1->typed[0xA4 - 0x80], std::nullopt);  // ¤ has no code page 437 form
}

TEST(TextEncoding, WithoutLineDrawingBoxesFallBackToAQuestionMark) {
    const auto latin1 = legacyEncoding("ISO-8859-1", LineDrawing{});
    ASSERT_TRUE(latin1);
    EXPECT_EQ(latin1->glyphs[0xCD], "?");
}

TEST(TextEncoding, WhichLocalesSpeakUtf8) {
    for (const char* codeset : {"UTF-8", "ANSI_X3.4-1968", ""}) EXPECT_TRUE(speaksUtf8(codeset));
    for (const char* codeset : {"ISO-8859-1", "KOI8-R"}) EXPECT_FALSE(speaksUtf8(codeset));
    EXPECT_FALSE(legacyEncoding("NO-SUCH-CODESET", kVt100));
}

}  // namespace
}  // namespace platform
