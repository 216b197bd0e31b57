// How code page 437 reaches a terminal whose locale is not UTF-8, and how its typed bytes come
// back. UTF-8 locales (and the C locale, which says nothing of the terminal) need none of this.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The terminal's line-drawing set, from terminfo: acsc pairs and the strings around them.
struct LineDrawing {
    std::string pairs;         // acsc: VT100 character, then the terminal's character for it
    std::string enter, leave;  // smacs, rmacs
};

struct LegacyEncoding {
    // What to send for each code page 437 byte: the character in the codeset, else the line-
    // drawing character for a box or block, else a "?".
    std::array<std::string, 256> glyphs;
    // The code page 437 byte for each typed byte 0x80-0xFF, if it has one.
    std::array<std::optional<std::uint8_t>, 128> typed;
};

// Whether a locale's codeset is UTF-8, or tells nothing of the terminal (the C/POSIX locale's
// ASCII): in both cases the program speaks UTF-8.
bool speaksUtf8(std::string_view codeset);

// The tables for an 8-bit codeset such as "ISO-8859-1" or "KOI8-R"; empty when iconv does not
// know the codeset.
std::optional<LegacyEncoding> legacyEncoding(const std::string& codeset, const LineDrawing& acs);

// The codeset of the locale the environment names (LC_ALL, LC_CTYPE, LANG). Only the
// locale category it belongs to is taken, and only when the name does not say it.
std::string localeCodeset();

// Takes the two locale categories the system's messages (strerror) need: their language and
// the codeset they are given in. Once; called where a failure is first about to be told.
void useSystemMessages();

// UTF-8 text in the codeset of the locale the environment names (LC_ALL, LC_CTYPE, LANG), for
// text written to standard output: as it is in a UTF-8 locale, else each character in the
// codeset, or a plain stand-in where the codeset lacks it ("*" for the sun mark, "?" for the
// rest).
std::string inLocaleCodeset(std::string_view utf8);

}  // namespace platform
