// TLVSETIM: the time-of-day calibration screen. The user prepares hours, minutes and seconds
// and presses F1 at the right moment to set the system time of day; the date is never touched.
#pragma once

#include <array>
#include <cstdint>

#include "screen/screen_image.h"
#include "screen/service.h"

namespace clocks {

class TlvSetim {
  public:
    explicit TlvSetim(screen::ScreenService& service) : service_(service) {}
    void TLVSETIM();

  private:
    void showEntry();
    void readEntry();
    void setClock();

    screen::ScreenService& service_;
    int hour_ = 0, minute_ = 0, second_ = 0;
    std::array<std::uint8_t, 2> hours_{}, minutes_{}, seconds_{};
    std::array<std::uint8_t, 80> help_{};
};

screen::ScreenImage calibrationMap();

}  // namespace clocks
