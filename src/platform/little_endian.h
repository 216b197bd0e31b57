// 16-bit little-endian words in byte records, whatever the host's byte order.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

inline std::int16_t readWord(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline void writeWord(std::span<std::uint8_t> bytes, std::size_t offset, std::int16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace platform
