// Code page 437, the character set of every screen and file of the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::cp437 {

// The Unicode character that shows byte b on screen; 0x01-0x1F and 0x7F are the glyphs of the
// PC's character generator, 0x00 shows as a blank.
char32_t toUnicode(std::uint8_t b);

// The byte that stands for a typed Unicode character, if code page 437 has one.
std::optional<std::uint8_t> fromUnicode(char32_t c);

// UTF-8 text of a string of code page 437 bytes.
std::string toUtf8(std::string_view bytes);

}  // namespace platform::cp437
