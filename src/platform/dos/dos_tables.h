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

// The day of the year (1-366) of a date of the Gregorian calendar.
int dayOfYear(int year, int month, int day);

// The BIOS tick count (0x1800B0 a day) at a time of day.
std::uint32_t biosTicksAt(int hour, int minute, int second, int hundredths);
constexpr std::uint32_t kTicksPerDay = 0x1800B0;

}  // namespace platform::dos_backend
