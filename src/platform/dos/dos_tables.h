// The DOS backend's pure parts, built for the host's tests too: what INT 16h's key words
// become for the program, the cursor shapes in scan lines, the words for DOS's error codes,
// the temporary name a save writes first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform::dos_backend {

// The key bytes an INT 16h function 10h word gives the program: a character (one byte), or
// 0 and the scan code (two); count 0 for a word that carries nothing.
struct KeyBytes {
    std::uint8_t bytes[2] = {0, 0};
    int count = 0;
};
KeyBytes keyBytesOf(std::uint16_t biosKey);

// INT 10h function 01h's CX for a shape: the colour adapter's 8-line cells or the monochrome
// adapter's 14-line ones.
std::uint16_t cursorScanLines(CursorShape shape, bool monochrome);

// A DOS error code in a few words, as the screens show a host's reason ("access denied").
std::string reasonOf(int dosError);

// The name a save writes before it renames: the file's name with the extension $$$
// ("C:\TLV\CITYZONE.DB" gives "C:\TLV\CITYZONE.$$$").
std::string temporaryNameOf(std::string_view dosPath);

// The name a save gives the old file while the new one takes its name: "~" and the last two
// letters of the extension ("C:\TLV\LOCALDST.DB" gives "C:\TLV\LOCALDST.~DB", AUTOEXEC.BAT
// "AUTOEXEC.~AT"), so that the files of one stem (AUTOEXEC.BAT, AUTOEXEC.DAY) keep theirs apart.
std::string setAsideNameOf(std::string_view dosPath);

// A save in DOS takes steps: the new bytes into the temporary file, read back and compared, the
// old file renamed to its set-aside name, the new one to the name, the old one deleted. What a
// save cut short left, by the names there, and what makes the file whole again: the old one
// while the new one was not yet checked (no set-aside name), else the new one.
struct SaveLeftovers {
    bool file = false, temporary = false, setAside = false;
};
struct Settlement {
    bool temporaryToName = false;  // the checked new file takes the name (if that fails, the old)
    bool setAsideToName = false;   // the old file takes its name back
    bool removeTemporary = false;
    bool removeSetAside = false;
    bool operator==(const Settlement&) const = default;
};
Settlement settlementOf(const SaveLeftovers& left);

// The day of the year (1-366) of a date of the Gregorian calendar.
int dayOfYear(int year, int month, int day);

// DOS's date and time as its get-date (the weekday 0 Sunday) and get-time gave them: the day
// of the year added, and an hour of 24 or more rolled into the next day (DOSBox 0.74 answers
// 24:00:11 after midnight with the day before's date, until something reads the BIOS's
// midnight flag).
struct DosClockReading {
    int year, month, day, weekday;
    int hour, minute, second, hundredths;
};
ClockTime clockTimeOf(DosClockReading reading);

// The BIOS tick count (0x1800B0 a day) that a clock set to a time of day reads back as that
// time: the first tick at or after it.
std::uint32_t biosTicksAt(int hour, int minute, int second, int hundredths);
constexpr std::uint32_t kTicksPerDay = 0x1800B0;

}  // namespace platform::dos_backend
