// The forms in which terminals send keys (xterm, tmux, screen, rxvt, the Linux console), as
// tables, and the DOS key each stands for: what the key decoder builds its sequences from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/dos_keys.h"

namespace platform {

// A DOS key: an extended key (scan code) or a character byte.
struct DosKey {
    bool extended = false;
    std::uint8_t code = 0;
    static constexpr DosKey scan(std::uint8_t s) { return {true, s}; }
    static constexpr DosKey character(std::uint8_t c) { return {false, c}; }
    // A key that is no DOS key: read and dropped (the keypad's centre with NumLock off).
    static constexpr DosKey none() { return {false, 0}; }
    constexpr bool isNone() const { return !extended && code == 0; }
};

namespace keys {

// The one modifier a DOS key code can carry, numbered as xterm's modifier parameter.
enum Modifier { kPlain = 1, kShift = 2, kAlt = 3, kCtrl = 5 };

// xterm's modifier parameter (1 + bits: 1 shift, 2 alt, 4 ctrl) reduced to the one modifier a
// DOS key code can carry; Alt wins over Control, Control over Shift.
Modifier dominant(int parameter);
// The scan code of function key `number` (1-10) under a modifier.
std::uint8_t functionCode(int number, Modifier modifier);
// A function key (code = its number) or a cursor or paging key (code = its scan code) under a
// modifier. Shift and Alt leave a cursor or paging key as it is.
DosKey keyFor(bool function, int code, Modifier modifier);
// The key with Alt held as well. A DOS key code carries one modifier and Alt wins, so every
// function key becomes its Alt form; the cursor and paging keys have none and stay as they are.
DosKey withAlt(DosKey key);
// Alt with a letter or digit: the scan code of that key on a US keyboard.
std::optional<std::uint8_t> altScan(std::uint8_t c);

// A key that a terminal sends as CSI number ~ (with ;modifier before the ~ when modified).
struct TildeKey {
    int number;
    bool function;  // F-key number in code, else a scan code
    int code;
};
inline constexpr std::array<TildeKey, 18> kTildeKeys = {{
    {1, false, dos::kHome},
    {2, false, dos::kInsert},
    {3, false, dos::kDelete},
    {4, false, dos::kEnd},
    {5, false, dos::kPageUp},
    {6, false, dos::kPageDown},
    {7, false, dos::kHome},
    {8, false, dos::kEnd},
    {11, true, 1},
    {12, true, 2},
    {13, true, 3},
    {14, true, 4},
    {15, true, 5},
    {17, true, 6},
    {18, true, 7},
    {19, true, 8},
    {20, true, 9},
    {21, true, 10},
}};

// A key that a terminal sends as CSI letter or SS3 letter (CSI 1;modifier letter when modified).
struct LetterKey {
    char letter;
    bool function;
    int code;
};
inline constexpr std::array<LetterKey, 10> kLetterKeys = {{
    {'A', false, dos::kUp},
    {'B', false, dos::kDown},
    {'C', false, dos::kRight},
    {'D', false, dos::kLeft},
    {'H', false, dos::kHome},
    {'F', false, dos::kEnd},
    {'P', true, 1},
    {'Q', true, 2},
    {'R', true, 3},
    {'S', true, 4},
}};

// The keypad in application mode: ESC O and a letter.
struct KeypadKey {
    char final;
    DosKey key;
};
inline constexpr std::array<KeypadKey, 17> kKeypadKeys = {{
    {'p', DosKey::character('0')},
    {'q', DosKey::character('1')},
    {'r', DosKey::character('2')},
    {'s', DosKey::character('3')},
    {'t', DosKey::character('4')},
    {'u', DosKey::character('5')},
    {'v', DosKey::character('6')},
    {'w', DosKey::character('7')},
    {'x', DosKey::character('8')},
    {'y', DosKey::character('9')},
    {'k', DosKey::character('+')},
    {'m', DosKey::character('-')},
    {'j', DosKey::character('*')},
    {'o', DosKey::character('/')},
    {'n', DosKey::character('.')},
    {'l', DosKey::character(',')},
    {'M', DosKey::character(dos::kEnter)},
}};

// The Linux console's Shift-F1..F8: the codes of F13-F20, CSI number ~.
inline constexpr std::array<int, 8> kLinuxShiftedFunctionKeys = {25, 26, 28, 29, 31, 32, 33, 34};
// rxvt's Shift-F1..F10: the codes xterm gives F11..F20 (23-34, skipping 27 and 30).
inline constexpr std::array<int, 10> kRxvtShiftedFunctionKeys = {23, 24, 25, 26, 28,
                                                                 29, 31, 32, 33, 34};

// A terminfo capability whose string the terminal backend adds to a decoder.
struct TerminfoKey {
    std::string capability;
    DosKey key;
};
// kf1-kf10 and their Shift (kf13-), Control (kf25-) and Alt (kf49-) forms as ncurses numbers
// them, the cursor and paging keys with and without Control, Shift-Tab and keypad Enter.
std::span<const TerminfoKey> terminfoKeys();

}  // namespace keys
}  // namespace platform
