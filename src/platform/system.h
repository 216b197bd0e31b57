// The host's clock and environment.
#pragma once

#include "platform/platform.h"

namespace platform {

class SystemClock : public Clock {
  public:
    ClockTime now() override;
    // The C library's local time of the moment (TZ, else /etc/localtime).
    std::optional<int> utcOffsetMinutesAt(const UtcMinute& utc) override;
    // clock_settime: refused (EPERM) without the right to set the clock.
    int setTimeOfDay(int hour, int minute, int second, int hundredths) override;
};

class SystemEnvironment : public Environment {
  public:
    std::optional<std::string> get(std::string_view name) const override;
};

}  // namespace platform
