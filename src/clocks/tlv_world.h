// TLVWORLD: the world clock. 21 cities in three columns of seven, each with its local date and
// time; the home slot's time is the PC clock's, and the user can step it to any moment to see the
// time elsewhere then. F1 goes back to the live time, F7 saves the choice of cities.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "calendar/day_number.h"
#include "rules/city_file.h"
#include "rules/install_paths.h"
#include "screen/screen_image.h"
#include "screen/service.h"

namespace clocks {

class TlvWorld {
  public:
    static constexpr int kSlots = 21;
    explicit TlvWorld(screen::ScreenService& service) : service_(service) {}

    void TLVWORLD(const rules::InstallPaths& paths);

    // What each slot shows when the screen opens at the clock's time, worked out as the screen
    // does but not shown: the name (the sun after it in daylight time) and the time line, in
    // CP437. `tlv --world` prints these.
    struct SlotText {
        std::string name, line;
    };
    std::array<SlotText, kSlots> openedSlots(const rules::InstallPaths& paths);

    const rules::CityTable& table() const { return cities_.table; }
    // What the last visit's read of the city file found.
    rules::CityFileRead lastRead() const { return lastRead_; }
    calendar::DayNumber moment(int element) const {
        return times_[static_cast<std::size_t>(element)];
    }

  private:
    // Binds the fields, reads the city file and works out every slot for the clock's time.
    rules::CityFileRead open(screen::ControlBlock& block, const rules::InstallPaths& paths);
    calendar::CityRecord cityOfSlot(int slot) const;
    void refreshFromClock(screen::ControlBlock& block);
    // The slots for the home city's local time in times_[1]; clockDaylight is what the clock
    // said of daylight time when that time is its reading.
    void recompute(screen::ControlBlock& block, std::optional<bool> clockDaylight = std::nullopt);
    void computeSlot(screen::ControlBlock& block, int slot);
    void showName(int slot);
    void chooseCity(screen::ControlBlock& block, int slot, int key, std::uint8_t selection);
    bool stepHome(int field, int key, std::uint8_t selection, bool changed);
    void bindFields(screen::ControlBlock& block);

    screen::ScreenService& service_;
    rules::CityFileCopy cities_;
    rules::CityFileRead lastRead_ = rules::CityFileRead::kMissing;
    std::array<calendar::DayNumber, kSlots + 1> times_{};  // 0 UTC, k the local time of slot k
    calendar::MomentParts home_{};                         // element 1 taken apart
    std::array<bool, kSlots + 1> daylight_{};
    std::array<std::array<std::uint8_t, 21>, kSlots + 1> names_{};
    std::array<std::array<std::uint8_t, 24>, kSlots + 1> lines_{};
    std::array<std::uint8_t, 80> help_{};
    screen::PictureBlock pictures_;
};

screen::ScreenImage worldMap();

}  // namespace clocks
