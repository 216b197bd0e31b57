// UCONLY: the lower-case letters of a text turned into capitals, in place.
#pragma once

#include <cstdint>
#include <span>

namespace editors {

// Converts the first `length` bytes (none when length is 0 or less).
void UCONLY(std::span<std::uint8_t> text, const std::int16_t& length);

}  // namespace editors
