// TLVWORLD: the world clock. 21 cities in three columns of seven, each with its local date and
// time; the home slot's time is the PC clock's, and the user can step it to any moment to see the
// time elsewhere then. F1 goes back to the live time, F7 saves the choice of cities.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "calendar/day_number.h"
#include "clocks/world_slots.h"
#include "rules/city_file.h"
#include "rules/install_paths.h"
#include "screen/screen_image.h"
#include "screen/service.h"

namespace clocks {

class TlvWorld {
  public:
    static constexpr int kSlots = WorldSlots::kSlots;
    explicit TlvWorld(screen::ScreenService& service) : service_(service) {}

    void TLVWORLD(const rules::InstallPaths& paths);

    calendar::DayNumber moment(int element) const { return slots_.moment(element); }

  private:
    // Binds the fields, reads the city file and works out every slot for the clock's time.
    rules::CityFileRead open(screen::ControlBlock& block, const rules::InstallPaths& paths);
    void refreshFromClock(screen::ControlBlock& block);
    // Every slot worked out again for the home city's local time `home` (see
    // WorldSlots::setHome), and the fields whose text changed marked to be painted.
    void recompute(screen::ControlBlock& block, calendar::DayNumber home,
                   std::optional<bool> clockDaylight = std::nullopt);
    void chooseCity(screen::ControlBlock& block, int slot, int key, std::uint8_t selection);
    // The home slot's hour, minute, AM/PM and date fields: true when `home` was changed.
    bool stepHome(int field, int key, std::uint8_t selection, bool changed,
                  calendar::DayNumber& home) const;
    void bindFields(screen::ControlBlock& block);

    screen::ScreenService& service_;
    rules::CityFileCopy cities_;
    WorldSlots slots_;  // the fields' names and time lines
    std::array<std::uint8_t, 80> help_{};
    screen::PictureBlock pictures_;
};

screen::ScreenImage worldMap();

}  // namespace clocks
