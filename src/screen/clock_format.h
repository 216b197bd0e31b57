// The clock formats of a screen control block, numbered as its word 18 holds them: the first
// line's time (T12, T24; D with the weekday, H with hundredths) and the second line below it
// (the long or short date, or the day). kNone, or any number outside them, shows no clock.
#pragma once

namespace screen {

enum class ClockFormat {
    kNone = 0,
    kT12,
    kT24,
    kT12Long,
    kT24Long,
    kT12DLong,  // most screens'
    kT24DLong,
    kT12Short,
    kT24Short,
    kT12DShort,
    kT24DShort,
    kT12Day,
    kT24Day,
    kT24H,  // the time calibration screen's
    kT12D,  // the world clock's
};

}  // namespace screen
