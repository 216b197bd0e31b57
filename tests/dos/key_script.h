// KEYFEED's key script, one item a line, read into a fixed table. Freestanding (no library),
// so that the DOS program and the host tests compile the same parser.
//   t <text>      the characters as a US keyboard types them
//   k <hex>...    keys as INT 16h words (scan code in the high byte, ASCII in the low)
//   w <ticks>     nothing for that many BIOS ticks
//   d <NAME>      a dump of the screen to C:\<NAME>.DMP
//   q             the end: the keyboard is the user's again
// Blank lines and lines that start with '#' are left out.
#pragma once

#include <stdint.h>

namespace keyfeed {

enum class Kind : uint8_t { kKey, kWait, kDump, kQuit };

// A key's word, a wait's ticks or a dump's place in the table of names.
struct Item {
    Kind kind;
    uint16_t value;
};

constexpr unsigned kNameCapacity = 9;  // eight characters and the NUL, as DOS names go

struct Script {
    Item* items;
    unsigned itemCapacity;
    char (*names)[kNameCapacity];
    unsigned nameCapacity;
    unsigned count = 0;
    unsigned nameCount = 0;
};

// In the order of describe()'s reasons.
enum class LineError : uint8_t {
    kNone,
    kUnknownItem,  // no such letter, or no blank after it
    kUntypable,    // a character no US key types
    kBadNumber,    // not a number, or too large
    kBadName,      // a dump name that is empty, too long or not a plain DOS name
    kFull,         // the table has no room left
};

// Adds the items of one line (without its line end) to the script; a line refused adds none.
LineError addLine(Script& script, const char* line, unsigned length);

// The INT 16h word of a character on a US keyboard, 0 for one it has no key for.
uint16_t keyOfCharacter(char c);

// A short English reason for a line error, for KEYFEED's message.
const char* describe(LineError error);

}  // namespace keyfeed
