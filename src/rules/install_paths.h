// INSTALL-PATHS: 494 bytes, six 80-byte path slots naming the companion files in the home
// directory. Slot 1 also carries a new installation directory back from the installer, slot 5
// the installer's completion mark, slot 6 is the city file.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rules {

struct InstallPaths {
    static constexpr std::size_t kSize = 494, kSlotLength = 80, kFirstSlotAt = 14;
    std::array<std::uint8_t, kSize> bytes{};

    std::span<std::uint8_t, kSlotLength> slot(int k) {
        return std::span<std::uint8_t, kSlotLength>(
            bytes.data() + kFirstSlotAt + kSlotLength * (k - 1), kSlotLength);
    }
    // The slot's text up to its first NUL.
    std::string path(int k) const;
    // Clears the slot to NUL and puts text in it; what does not fit is dropped.
    void setPath(int k, std::string_view text);
};
static_assert(sizeof(InstallPaths) == 494);

}  // namespace rules
