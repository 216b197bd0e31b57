// The ten fields of a daylight-saving rule that both rule screens show in their two boxes:
// the time, ordinal, weekday and month of the change to daylight time and of the change back.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "screen/control_block.h"
#include "screen/service.h"

namespace editors {

using RuleWords = std::array<std::int16_t, 10>;

class RuleFields {
  public:
    static constexpr int kCount = 10;

    // Binds the ten fields as fields first .. first + 9 of the block.
    void bind(screen::ScreenService& service, screen::ControlBlock& block, int first,
              const screen::PictureBlock& pictures, std::span<const std::uint8_t> help);
    // The time items from the hour and minute words, two digits each (the value modulo 100).
    void loadTimes(const RuleWords& words);
    // The name items from the words; a word outside its list shows blanks.
    void fillNames(const RuleWords& words);
    // Steps rule field `index` (0-9) back (-1) or forward (+1) with wrap.
    void step(int index, int delta, RuleWords& words);
    // The time items into the hour and minute words: 10 x the low four bits of the first
    // character + those of the second, so a typed time is kept as typed.
    void storeTimes(RuleWords& words) const;

  private:
    std::array<std::uint8_t, 2> toHour_{}, toMinute_{}, fromHour_{}, fromMinute_{};
    std::array<std::uint8_t, 6> toOrdinal_{}, fromOrdinal_{};
    std::array<std::uint8_t, 9> toWeekday_{}, fromWeekday_{}, toMonth_{}, fromMonth_{};
};

}  // namespace editors
