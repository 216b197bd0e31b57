// UTF-8, the host's text: one encoder and one decoder for the terminal, the file names and the
// codeset tables.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

void append(std::string& out, char32_t c);

struct Sequence {
    enum class Status {
        kCharacter,   // `character`, encoded in `length` bytes
        kIncomplete,  // a lead byte whose continuation bytes have not all come yet
        kMalformed,   // a byte that starts no character here: skip `length` (1) and go on
    };
    Status status;
    char32_t character = 0;
    std::size_t length = 1;
};

// The sequence the text starts with (the text is not empty). A lead byte 0xC0-0xDF starts two
// bytes, 0xE0-0xEF three, 0xF0-0xFF four; a continuation byte where a lead belongs, or a lead
// followed by anything but continuation bytes, is malformed.
Sequence decode(std::string_view text);

// The character that starts at `at`, which moves past it; a byte that starts no whole
// character stands for itself.
char32_t next(std::string_view text, std::size_t& at);

}  // namespace platform::utf8
