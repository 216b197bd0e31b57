// Capitals of code page 437 letters: a-z and the seven accented letters the screens know.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace screen {

constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 7> kAccentedCapitals = {{
    {0x82, 0x90},
    {0x87, 0x80},
    {0x94, 0x99},
    {0x81, 0x9A},
    {0x84, 0x8E},
    {0x86, 0x8F},
    {0xA4, 0xA5},
}};

constexpr std::uint8_t upperCase(std::uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 0x20);
    for (const auto& [small, capital] : kAccentedCapitals)
        if (c == small) return capital;
    return c;
}

}  // namespace screen
