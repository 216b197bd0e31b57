#include "key_script.h"

namespace keyfeed {
namespace {

// The rows of a US keyboard: a run of consecutive scan codes, unshifted and shifted.
struct KeyRow {
    uint8_t firstScanCode;
    const char* plain;
    const char* shifted;
};

constexpr KeyRow kRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
};

uint16_t word(uint8_t scanCode, char c) {
    return static_cast<uint16_t>(scanCode << 8 | static_cast<uint8_t>(c));
}

bool blank(char c) {
    return c == ' ' || c == '\t';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(c | 0x20);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool nameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

LineError add(Script& script, Kind kind, uint16_t value) {
    if (script.count == script.itemCapacity) return LineError::kFull;
    script.items[script.count++] = {kind, value};
    return LineError::kNone;
}

LineError addText(Script& script, const char* text, unsigned length) {
    for (unsigned i = 0; i < length; ++i) {
        const uint16_t key = keyOfCharacter(text[i]);
        if (key == 0) return LineError::kUntypable;
        if (const LineError error = add(script, Kind::kKey, key); error != LineError::kNone)
            return error;
    }
    return LineError::kNone;
}

LineError addKeys(Script& script, const char* text, unsigned length) {
    unsigned i = 0, words = 0;
    while (i < length) {
        if (blank(text[i])) {
            ++i;
            continue;
        }
        uint32_t value = 0;
        unsigned digits = 0;
        for (; i < length && !blank(text[i]); ++i, ++digits) {
            const int digit = hexDigit(text[i]);
            if (digit < 0 || digits == 4) return LineError::kBadNumber;
            value = value << 4 | static_cast<uint32_t>(digit);
        }
        if (const LineError error = add(script, Kind::kKey, static_cast<uint16_t>(value));
            error != LineError::kNone)
            return error;
        ++words;
    }
    return words ? LineError::kNone : LineError::kBadNumber;
}

LineError addWait(Script& script, const char* text, unsigned length) {
    while (length && blank(text[length - 1])) --length;
    if (length == 0) return LineError::kBadNumber;
    uint32_t ticks = 0;
    for (unsigned i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return LineError::kBadNumber;
        ticks = ticks * 10 + static_cast<uint32_t>(text[i] - '0');
        if (ticks > 0xFFFF) return LineError::kBadNumber;
    }
    return add(script, Kind::kWait, static_cast<uint16_t>(ticks));
}

// The name becomes part of a path: only letters, digits, '_' and '-', at most eight.
LineError addDump(Script& script, const char* text, unsigned length) {
    while (length && blank(text[length - 1])) --length;
    if (length == 0 || length >= kNameCapacity) return LineError::kBadName;
    for (unsigned i = 0; i < length; ++i)
        if (!nameCharacter(text[i])) return LineError::kBadName;
    if (script.nameCount == script.nameCapacity) return LineError::kFull;
    char* name = script.names[script.nameCount];
    for (unsigned i = 0; i < length; ++i)
        name[i] = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 32) : text[i];
    name[length] = '\0';
    const LineError error = add(script, Kind::kDump, static_cast<uint16_t>(script.nameCount));
    if (error == LineError::kNone) ++script.nameCount;
    return error;
}

// The items that take words after their letter.
struct ItemReader {
    char letter;
    LineError (*read)(Script&, const char*, unsigned);
};

constexpr ItemReader kReaders[] = {{'t', addText}, {'k', addKeys}, {'w', addWait}, {'d', addDump}};

}  // namespace

uint16_t keyOfCharacter(char c) {
    for (const KeyRow& row : kRows) {
        for (unsigned i = 0; row.plain[i]; ++i) {
            const uint8_t scanCode = static_cast<uint8_t>(row.firstScanCode + i);
            if (row.plain[i] == c || row.shifted[i] == c) return word(scanCode, c);
        }
    }
    return 0;
}

LineError addLine(Script& script, const char* line, unsigned length) {
    while (length && line[length - 1] == '\r') --length;
    unsigned start = 0;
    while (start < length && blank(line[start])) ++start;
    if (start == length || line[start] == '#') return LineError::kNone;
    const char letter = line[start];
    const char* rest = line + start + 1;
    unsigned restLength = length - start - 1;
    if (letter == 'q') {
        while (restLength && blank(rest[restLength - 1])) --restLength;
        return restLength ? LineError::kUnknownItem : add(script, Kind::kQuit, 0);
    }
    // One blank after the letter; what follows it is the item's own (a typed text keeps its
    // spaces).
    if (restLength == 0 || !blank(rest[0])) return LineError::kUnknownItem;
    ++rest, --restLength;
    const unsigned count = script.count;
    LineError error = LineError::kUnknownItem;
    for (const ItemReader& reader : kReaders)
        if (reader.letter == letter) error = reader.read(script, rest, restLength);
    // A line refused leaves nothing of itself.
    if (error != LineError::kNone) script.count = count;
    return error;
}

const char* describe(LineError error) {
    constexpr const char* kReasons[] = {
        "fine",
        "not an item (t, k, w, d or q and a blank)",
        "a character that no US key types",
        "a number that is missing, wrong or too large",
        "a dump name that is not 1-8 letters, digits, _ or -",
        "more items than KEYFEED holds",
    };
    return kReasons[static_cast<unsigned>(error)];
}

}  // namespace keyfeed
