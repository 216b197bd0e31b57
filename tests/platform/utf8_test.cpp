// The one UTF-8 decoder: whole characters, sequences cut short, and bytes that start nothing.
#include "platform/utf8.h"

#include <gtest/gtest.h>

namespace platform::utf8 {
namespace {

using Status = Sequence::Status;

TEST(Utf8, DecodesTheSequenceTheTextStartsWith) {
    struct Case {
        const char* name;
        std::string text;
        Status status;
        char32_t character;
        std::size_t length;
    };
    // Incomplete means more bytes could still finish the character: E2 95 lacks one. Malformed
    // means none could, as with E2 followed by a letter. Both have length 1, even when two bytes
    // of a cut sequence are there, and their character is not compared.
    const Case cases[] = {
        {"ASCII", "Az", Status::kCharacter, U'A', 1},
        {"two bytes", "\xC3\xA9x", Status::kCharacter, U'é', 2},
        {"three bytes", "\xE2\x95\x90", Status::kCharacter, U'═', 3},
        {"four bytes", "\xF0\x9F\x98\x80", Status::kCharacter, U'\U0001F600', 4},
        {"a lead alone", "\xE2", Status::kIncomplete, 0, 1},
        {"a lead and part of the rest", "\xE2\x95", Status::kIncomplete, 0, 1},
        {"a continuation byte with no lead", "\xA9", Status::kMalformed, 0, 1},
        {"a lead followed by ASCII",
         "\xE2"
         "a",
         Status::kMalformed, 0, 1},
        {"a lead followed by a lead", "\xC3\xC3\xA9", Status::kMalformed, 0, 1},
    };
    for (const Case& c : cases) {
        const Sequence s = decode(c.text);
        EXPECT_EQ(s.status, c.status) << c.name;
        EXPECT_EQ(s.length, c.length) << c.name;
        if (c.status == Status::kCharacter) {
            EXPECT_EQ(s.character, c.character) << c.name;
        }
    }
}

TEST(Utf8, EncodesWhatItDecodes) {
    // The characters cover each encoded length: a takes one byte, U+00E9 two, U+2550 and U+263C
    // three, U+1F600 four.
    for (const char32_t c : {U'a', U'\u00E9', U'\u2550', U'\u263C', U'\U0001F600'}) {
        std::string text;
        append(text, c);
        const Sequence s = decode(text);
        EXPECT_EQ(s.status, Status::kCharacter);
        EXPECT_EQ(s.character, c);
        EXPECT_EQ(s.length, text.size());
    }
}

TEST(Utf8, NextTakesAByteThatStartsNoCharacterAsItself) {
    const std::string text = "a\xC3\xA9\xA9\xE2";
    std::vector<char32_t> read;
    // The loop has no step of its own: next moves the position past what it read, here to 1, 3, 4
    // and 5. The stray A9 and the E2 cut off by the end each come back as their byte value.
    for (std::size_t at = 0; at < text.size();) read.push_back(next(text, at));
    EXPECT_EQ(read, (std::vector<char32_t>{U'a', U'é', 0xA9, 0xE2}));
}

}  // namespace
}  // namespace platform::utf8
