// Text items: the fixed-length byte fields the screen modules bind to the screen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

namespace screen {

// Puts a text into an item, blank-padded or cut to the item's length.
inline void setText(std::span<std::uint8_t> item, std::string_view text) {
    std::fill(item.begin(), item.end(), ' ');
    std::copy_n(text.begin(), std::min(text.size(), item.size()), item.begin());
}

// Two-digit items (hours, minutes, days) hold a value's last two decimal digits, a negative
// one counted from 100 as a clock's dial would.
inline void setTwoDigits(std::span<std::uint8_t, 2> item, int value) {
    value = ((value % 100) + 100) % 100;
    item[0] = static_cast<std::uint8_t>('0' + value / 10);
    item[1] = static_cast<std::uint8_t>('0' + value % 10);
}

// The value of a two-digit item as the user typed it (digits only reach it).
inline int twoDigitValue(std::span<const std::uint8_t, 2> item) {
    return 10 * (item[0] & 0x0F) + (item[1] & 0x0F);
}

}  // namespace screen
