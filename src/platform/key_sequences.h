// Every escape sequence that xterm, tmux, screen, rxvt and the Linux console send for a key, and
// the DOS key it stands for: one table, built and sorted when the program is compiled, so the
// key decoder finds a sequence by binary search and builds nothing at start.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/key_tables.h"

namespace platform::keys {

struct Sequence {
    static constexpr std::size_t kLongest = 8;
    std::array<char, kLongest> bytes{};
    std::uint8_t length = 0;
    DosKey key;
    constexpr std::string_view text() const { return {bytes.data(), length}; }
};

// Sorted by their bytes, no sequence twice.
std::span<const Sequence> builtInSequences();

}  // namespace platform::keys
