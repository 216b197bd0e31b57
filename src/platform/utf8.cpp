/*
 * Turns code points into UTF-8 bytes and back, keeping no state between calls. next() walks a text
 * by decoding what remains and moves the caller's index on by at least one byte, so a loop over it
 * ends even on malformed input.
 */
#include "platform/utf8.h"

#include <cstdint>

namespace platform::utf8 {

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The text must not be empty: its first byte is read before any length check.
Sequence decode(std::string_view text) {
    using Status = Sequence::Status;
    const auto lead = static_cast<std::uint8_t>(text[0]);
    if (lead < 0x80) return {Status::kCharacter, lead, 1};
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1) return {Status::kMalformed};  // a continuation byte with no lead
    // The mask keeps the lead's payload bits: for E2 98 BC the length is 3 and the mask 0x0F, so c
    // goes 0x2, 0x98, 0x263C.
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= text.size()) return {Status::kIncomplete};
        const auto continuation = static_cast<std::uint8_t>(text[i]);
        if ((continuation & 0xC0) != 0x80) return {Status::kMalformed};
        c = (c << 6) | (continuation & 0x3F);
    }
    return {Status::kCharacter, c, length};
}

char32_t next(std::string_view text, std::size_t& at) {
    const Sequence sequence = decode(text.substr(at));
    // A malformed or cut-off sequence gives its first byte as the character: a lone 0xE9 comes
    // back as 0xE9.
    if (sequence.status != Sequence::Status::kCharacter)
        return static_cast<std::uint8_t>(text[at++]);
    at += sequence.length;
    return sequence.character;
}

}  // namespace platform::utf8
