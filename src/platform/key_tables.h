// The forms in which terminals send keys (xterm, tmux, screen, rxvt, the Linux console), as
// tables, and the DOS key each stands for: what the key decoder builds its sequences from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

// (These are constexpr, here in the header, because the table of every sequence a terminal
// sends is built from them when the program is compiled.)

// xterm's modifier parameter (1 + bits: 1 shift, 2 alt, 4 ctrl) reduced to the one modifier a
// DOS key code can carry; Alt wins over Control, Control over Shift.
constexpr Modifier dominant(int parameter) {
    const int bits = parameter - 1;
    if (bits & 2) return kAlt;
    if (bits & 4) return kCtrl;
    if (bits & 1) return kShift;
    return kPlain;
}

// The scan code of function key `number` (1-10) under a modifier.
constexpr std::uint8_t functionCode(int number, Modifier modifier) {
    const int first = modifier == kShift  ? dos::kShiftF1
                      : modifier == kCtrl ? dos::kCtrlF1
                      : modifier == kAlt  ? dos::kAltF1
                                          : dos::kF1;
    return static_cast<std::uint8_t>(first + number - 1);
}

// A cursor or paging key and its Control form.
struct ControlVariant {
    std::uint8_t base, control;
};
inline constexpr std::array<ControlVariant, 10> kControlVariants = {{
    {dos::kLeft, dos::kCtrlLeft},
    {dos::kRight, dos::kCtrlRight},
    {dos::kEnd, dos::kCtrlEnd},
    {dos::kPageDown, dos::kCtrlPageDown},
    {dos::kHome, dos::kCtrlHome},
    {dos::kPageUp, dos::kCtrlPageUp},
    {dos::kUp, dos::kCtrlUp},
    {dos::kDown, dos::kCtrlDown},
    {dos::kInsert, dos::kCtrlInsert},
    {dos::kDelete, dos::kCtrlDelete},
}};

// The DOS code of a cursor or paging key under a modifier. Shift and Alt leave it as it is.
constexpr std::uint8_t navigationCode(std::uint8_t base, Modifier modifier) {
    if (modifier != kCtrl) return base;
    for (const auto& v : kControlVariants)
        if (v.base == base) return v.control;
    return base;
}

// A function key (code = its number) or a cursor or paging key (code = its scan code) under a
// modifier. Shift and Alt leave a cursor or paging key as it is.
constexpr DosKey keyFor(bool function, int code, Modifier modifier) {
    return DosKey::scan(function ? functionCode(code, modifier)
                                 : navigationCode(static_cast<std::uint8_t>(code), modifier));
}

// The key with Alt held as well. A DOS key code carries one modifier and Alt wins, so every
// function key becomes its Alt form; the cursor and paging keys have none and stay as they are.
constexpr DosKey withAlt(DosKey key) {
    if (!key.extended) return key;
    const int code = key.code;
    if (code >= dos::kF1 && code <= dos::kF10)
        return DosKey::scan(static_cast<std::uint8_t>(dos::kAltF1 + code - dos::kF1));
    if (code >= dos::kShiftF1 && code < dos::kAltF1)
        return DosKey::scan(static_cast<std::uint8_t>(dos::kAltF1 + (code - dos::kShiftF1) % 10));
    return key;
}

// The letter rows of a US keyboard and the scan code each begins with.
struct LetterRow {
    std::string_view letters;
    std::uint8_t firstScan;
};
inline constexpr std::array<LetterRow, 3> kLetterRows = {{
    {"QWERTYUIOP", 16},
    {"ASDFGHJKL", 30},
    {"ZXCVBNM", 44},
}};

// Alt with a letter or digit: the scan code of that key on a US keyboard.
constexpr std::optional<std::uint8_t> altScan(std::uint8_t c) {
    if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
    for (const LetterRow& row : kLetterRows) {
        const auto at = row.letters.find(static_cast<char>(c));
        if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.firstScan + at);
    }
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(dos::kAlt1 + (c - '1'));
    if (c == '0') return static_cast<std::uint8_t>(dos::kAlt1 + 9);
    return std::nullopt;
}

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
    std::array<char, 6> capability;  // its name, ended by a zero byte
    DosKey key;
    const char* name() const { return capability.data(); }
};
// kf1-kf10 and their Shift (kf13-), Control (kf25-) and Alt (kf49-) forms as ncurses numbers
// them, the cursor and paging keys with and without Control, Shift-Tab and keypad Enter.
std::span<const TerminfoKey> terminfoKeys();

}  // namespace keys
}  // namespace platform
