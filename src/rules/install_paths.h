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

// The slots, numbered as the record numbers them.
enum class PathSlot { kZoneFix = 1, kProgram, kDayKeep, kPreview, kMark, kCityTable };
// The slots that name a companion file, in the order the start-up checks them (the mark names
// none).
constexpr std::array<PathSlot, 5> kFileSlots = {PathSlot::kZoneFix, PathSlot::kProgram,
                                                PathSlot::kDayKeep, PathSlot::kPreview,
                                                PathSlot::kCityTable};
// Where the installer hands back the directory it installed into.
constexpr PathSlot kInstalledDirectory = PathSlot::kZoneFix;
// A home or installation directory as a slot carries it: "C:\" and up to 61 characters of the
// directory, NUL-ended within the first 64 bytes.
constexpr std::size_t kDirectoryLength = 61;
constexpr std::size_t kHomeLength = 3 + kDirectoryLength;

constexpr int slotNumber(PathSlot slot) {
    return static_cast<int>(slot);
}

struct InstallPaths {
    static constexpr std::size_t kSize = 494, kSlotLength = 80, kFirstSlotAt = 14;
    std::array<std::uint8_t, kSize> bytes{};

    std::span<std::uint8_t, kSlotLength> slot(PathSlot k) {
        return std::span<std::uint8_t, kSlotLength>(bytes.data() + offsetOf(k), kSlotLength);
    }
    std::span<const std::uint8_t, kSlotLength> slot(PathSlot k) const {
        return std::span<const std::uint8_t, kSlotLength>(bytes.data() + offsetOf(k), kSlotLength);
    }
    // The slot's text up to its first NUL.
    std::string path(PathSlot k) const;
    // Clears the slot to NUL and puts text in it; what does not fit is dropped.
    void setPath(PathSlot k, std::string_view text);

  private:
    static constexpr std::size_t offsetOf(PathSlot k) {
        return kFirstSlotAt + kSlotLength * static_cast<std::size_t>(slotNumber(k) - 1);
    }
};
static_assert(sizeof(InstallPaths) == 494);

}  // namespace rules
