// The 44-byte city record of the city file: the 23 bytes of a city's clock (calendar/
// city_clock.h: its rule, its offset from GMT and its observe flag), a 20-character name and a
// spare byte.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/city_clock.h"

namespace rules {

struct CityRecord : calendar::ClockFields<CityRecord> {
    static constexpr std::size_t kSize = 44;
    static constexpr std::size_t kNameAt = kClockSize, kNameLength = 20;
    std::array<std::uint8_t, kSize> bytes{};

    // What the calendar's TZENDDST and TZ_GET_ZULU read of the city.
    calendar::CityClock clock() const {
        calendar::CityClock clock;
        std::copy_n(bytes.begin(), kClockSize, clock.bytes.begin());
        return clock;
    }
    std::string name() const {
        return std::string(bytes.begin() + kNameAt, bytes.begin() + kNameAt + kNameLength);
    }
    void setName(std::string_view name) {
        for (std::size_t i = 0; i < kNameLength; ++i)
            bytes[kNameAt + i] = i < name.size() ? static_cast<std::uint8_t>(name[i]) : ' ';
    }
};
static_assert(sizeof(CityRecord) == 44);

}  // namespace rules
