// Key codes of the DOS keyboard as the program sees them: an extended key arrives as a zero byte
// followed by its BIOS scan code; every other key is its single character byte.
#pragma once

#include <cstdint>

namespace dos {

enum Ascii : std::uint8_t {
    kBackspace = 8,
    kTab = 9,
    kEnter = 13,
    kEscape = 27,
    kCtrlBackspace = 127,
};

enum Scan : std::uint8_t {
    kShiftTab = 15,
    kAltR = 19,
    kF1 = 59,
    kF2 = 60,
    kF3 = 61,
    kF4 = 62,
    kF5 = 63,
    kF6 = 64,
    kF7 = 65,
    kF8 = 66,
    kF9 = 67,
    kF10 = 68,
    kHome = 71,
    kUp = 72,
    kPageUp = 73,
    kLeft = 75,
    kRight = 77,
    kEnd = 79,
    kDown = 80,
    kPageDown = 81,
    kInsert = 82,
    kDelete = 83,
    kShiftF1 = 84,  // Shift-F1..F10 84-93, Ctrl-F1..F10 94-103, Alt-F1..F10 104-113
    kCtrlF1 = 94,
    kAltF1 = 104,
    kCtrlLeft = 115,
    kCtrlRight = 116,
    kCtrlEnd = 117,
    kCtrlPageDown = 118,
    kCtrlHome = 119,
    kAlt1 = 120,  // Alt-1..Alt-0 are 120-129
    kCtrlPageUp = 132,
    kCtrlUp = 141,
    kCtrlDown = 145,
    kCtrlInsert = 146,
    kCtrlDelete = 147,
};

}  // namespace dos
