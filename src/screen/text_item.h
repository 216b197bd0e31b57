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

}  // namespace screen
