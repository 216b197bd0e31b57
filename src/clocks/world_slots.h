// The world clock's working-out, apart from its screen: for a moment of the home city's local
// time, every slot's local time, whether it keeps daylight time, its name (the sun after it in
// daylight time) and its time line, in CP437. The screen binds its fields to these names and
// lines; `tlv --world` prints them without a screen.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "calendar/day_number.h"
#include "platform/platform.h"
#include "rules/city_file.h"

namespace clocks {

class WorldSlots {
  public:
    static constexpr int kSlots = rules::kSlots;
    using Name = std::array<std::uint8_t, 21>;  // the city's 20 characters and the sun mark
    using Line = std::array<std::uint8_t, 24>;  // "hh:mm AM Day Mon dd", the offset in hours

    WorldSlots();
    // Starts again over a city table: every slot in standard time with its city's name, the
    // time lines blank.
    void reset(const rules::CityTable& cities);

    // The home city's local time that a clock reading stands for (to the half minute).
    static calendar::DayNumber localTimeOf(const platform::ClockTime& clock);
    // The daylight flag of a reading of `clock`, when it speaks of the home city's clock: the
    // computer's zone is at the home city's offset with the flag's hour, and keeps the home
    // city's clock in every hour of the reading's year (or the platform says no offsets at
    // all). A zone that merely shares the home city's offset now (UTC beside London) says
    // nothing of its passes: then none, the first pass, as for a moment typed in.
    static std::optional<bool> homeDaylight(const rules::CityTable& cities,
                                            const platform::ClockTime& reading,
                                            platform::Clock& clock);

    // Works out every slot for the home city's local time `home`. `clockDaylight` is what the
    // clock said of daylight time when `home` is its reading: in the hour a change back repeats,
    // it tells the second pass from the first. Each element is true for a slot whose sun mark
    // changed.
    std::array<bool, kSlots + 1> setHome(const rules::CityTable& cities, calendar::DayNumber home,
                                         std::optional<bool> clockDaylight = std::nullopt);
    // Works out one slot other than the home slot for the present UTC moment (its city has
    // changed); true when its sun mark changed.
    bool computeSlot(const rules::CityTable& cities, int slot);
    // Puts the slot's city name (and its sun mark) into its name.
    void showName(const rules::CityTable& cities, int slot);

    // Element 0 is the UTC moment, element k the local time of slot k.
    calendar::DayNumber moment(int element) const {
        return times_[static_cast<std::size_t>(element)];
    }
    // The home slot's local time taken apart.
    const calendar::MomentParts& home() const { return home_; }
    Name& name(int slot) { return names_[static_cast<std::size_t>(slot)]; }
    Line& line(int slot) { return lines_[static_cast<std::size_t>(slot)]; }
    const Line& line(int slot) const { return lines_[static_cast<std::size_t>(slot)]; }

    // A slot as text: its name and its time line, in CP437.
    struct Text {
        std::string name, line;
    };
    Text text(int slot) const;

  private:
    // Whether the clock's zone is at the city's offset in every hour of the year.
    static bool keepsClockAllYear(const rules::CityRecord& city, int year, platform::Clock& clock);
    static rules::CityRecord cityOfSlot(const rules::CityTable& cities, int slot);

    std::array<calendar::DayNumber, kSlots + 1> times_{};
    calendar::MomentParts home_{};
    std::array<bool, kSlots + 1> daylight_{};
    std::array<Name, kSlots + 1> names_{};
    std::array<Line, kSlots + 1> lines_{};
};

}  // namespace clocks
