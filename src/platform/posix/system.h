// The host's clock and environment.
#pragma once

#include <ctime>
#include <string>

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

// The moment the Linux command line takes as now: the system clock's, unless TLV_NOW names
// another ("YYYY-MM-DD HH:MM:SS", UTC). That is the tests' way to run the text options and
// the making of a home at a moment of their choosing in every build (libfaketime cannot run
// beside the sanitizers: both take over the clock calls). The screens keep the system clock,
// and nothing sets the clock from it. A TLV_NOW that names no moment is said in `notice`.
std::time_t commandLineNow(const Environment& environment, std::string& notice);

// A moment as the local clock shows it (the C library's zone), as the screens read the clock.
ClockTime localClockTime(std::time_t at, long nanoseconds = 0);

}  // namespace platform
