#include "platform/key_decoder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "platform/cp437.h"
#include "platform/dos_keys.h"
#include "platform/utf8.h"

namespace platform {
namespace {

constexpr char kEsc = '\x1b';

enum Modifier { kPlain = 1, kShift = 2, kAlt = 3, kCtrl = 5 };

// xterm's modifier parameter (1 + bits: 1 shift, 2 alt, 4 ctrl) reduced to the one modifier a
// DOS key code can carry; Alt wins over Control, Control over Shift.
Modifier dominant(int parameter) {
    const int bits = parameter - 1;
    if (bits & 2) return kAlt;
    if (bits & 4) return kCtrl;
    if (bits & 1) return kShift;
    return kPlain;
}

// The DOS code of a cursor or paging key under a modifier. Shift and Alt leave it as it is.
std::uint8_t navigationCode(std::uint8_t base, Modifier modifier) {
    struct ControlVariant {
        std::uint8_t base, control;
    };
    static constexpr std::array<ControlVariant, 10> kControl = {{
        {dos::kLeft, dos::kCtrlLeft},
        {dos::kRight, dos::kCtrlRight},
        {dos::kEnd, dos::kCtrlEnd},
        {dos::kPageDown, dos::kCtrlPageDown},
        {dos::kHome, dos::kCtrlHome},
        {dos::kPageUp, dos::kCtrlPageUp},
        {dos::kUp, 141},
        {dos::kDown, 145},
        {dos::kInsert, 146},
        {dos::kDelete, 147},
    }};
    if (modifier != kCtrl) return base;
    for (const auto& v : kControl)
        if (v.base == base) return v.control;
    return base;
}

std::uint8_t functionCode(int number, Modifier modifier) {
    const int i = number - 1;
    switch (modifier) {
        case kShift:
            return static_cast<std::uint8_t>(dos::kShiftF1 + i);
        case kCtrl:
            return static_cast<std::uint8_t>(dos::kCtrlF1 + i);
        case kAlt:
            return static_cast<std::uint8_t>(dos::kAltF1 + i);
        default:
            return static_cast<std::uint8_t>(dos::kF1 + i);
    }
}

// A key that a terminal sends as CSI number ~ (with ;modifier before the ~ when modified).
struct TildeKey {
    int number;
    bool function;  // F-key number in code, else a scan code
    int code;
};
constexpr std::array<TildeKey, 18> kTildeKeys = {{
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
constexpr std::array<LetterKey, 10> kLetterKeys = {{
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
constexpr std::array<KeypadKey, 17> kKeypadKeys = {{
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

constexpr std::array<int, 10> kRxvtShiftedFunctionKeys = {23, 24, 25, 26, 28, 29, 31, 32, 33, 34};

// The key with Alt held as well. A DOS key code carries one modifier and Alt wins, so every
// function key becomes its Alt form; the cursor and paging keys have none and stay as they are.
DosKey withAlt(DosKey key) {
    if (!key.extended) return key;
    const int code = key.code;
    if (code >= dos::kF1 && code <= dos::kF10)
        return DosKey::scan(static_cast<std::uint8_t>(dos::kAltF1 + code - dos::kF1));
    if (code >= dos::kShiftF1 && code < dos::kAltF1)
        return DosKey::scan(static_cast<std::uint8_t>(dos::kAltF1 + (code - dos::kShiftF1) % 10));
    return key;
}

DosKey keyFor(bool function, int code, Modifier modifier) {
    return DosKey::scan(function ? functionCode(code, modifier)
                                 : navigationCode(static_cast<std::uint8_t>(code), modifier));
}

// Alt with a letter or digit: the scan code of that key on a US keyboard.
std::optional<std::uint8_t> altScan(std::uint8_t c) {
    static constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr int kFirstScan[] = {16, 30, 44};
    if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
    for (int row = 0; row < 3; ++row) {
        const auto at = kRows[row].find(static_cast<char>(c));
        if (at != std::string_view::npos) return static_cast<std::uint8_t>(kFirstScan[row] + at);
    }
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(dos::kAlt1 + (c - '1'));
    if (c == '0') return static_cast<std::uint8_t>(dos::kAlt1 + 9);
    return std::nullopt;
}

bool isCsiFinal(char c) {
    return c >= 0x40 && c <= 0x7E;
}

}  // namespace

KeyDecoder::KeyDecoder(std::uint8_t eraseByte) : erase_(eraseByte) {
    const std::string csi = "\x1b[";
    for (const auto& k : kTildeKeys) {
        const std::string n = std::to_string(k.number);
        sequences_[csi + n + "~"] = keyFor(k.function, k.code, kPlain);
        for (int m = 2; m <= 8; ++m)
            sequences_[csi + n + ";" + std::to_string(m) + "~"] =
                keyFor(k.function, k.code, dominant(m));
    }
    for (const auto& k : kLetterKeys) {
        sequences_[csi + k.letter] = keyFor(k.function, k.code, kPlain);
        sequences_[std::string("\x1bO") + k.letter] = keyFor(k.function, k.code, kPlain);
        for (int m = 2; m <= 8; ++m) {
            const auto key = keyFor(k.function, k.code, dominant(m));
            sequences_[csi + "1;" + std::to_string(m) + k.letter] = key;
            sequences_[std::string("\x1bO") + std::to_string(m) + k.letter] = key;
        }
    }
    // The Linux console: F1-F5 as ESC [ [ A-E, Shift-F1..F8 as F13-F20.
    for (int i = 0; i < 5; ++i)
        sequences_[csi + "[" + static_cast<char>('A' + i)] =
            DosKey::scan(functionCode(i + 1, kPlain));
    constexpr std::array<int, 8> kLinuxShifted = {25, 26, 28, 29, 31, 32, 33, 34};
    for (int i = 0; i < 8; ++i)
        sequences_[csi + std::to_string(kLinuxShifted[i]) + "~"] =
            DosKey::scan(functionCode(i + 1, kShift));
    sequences_[csi + "Z"] = DosKey::scan(dos::kShiftTab);
    // The numeric keypad in application mode (smkx): each key acts as what is printed on it.
    for (const auto& k : kKeypadKeys) sequences_[std::string("\x1bO") + k.final] = k.key;
    // Its centre key (5) with NumLock off has nothing printed on it but the 5: no key. xterm
    // and kitty send ESC O E (ESC [ E in normal cursor mode, with modifiers ESC [ 1 ; m E),
    // the Linux console ESC [ G.
    for (const char* centre : {"\x1bOE", "\x1b[E", "\x1b[G"}) sequences_[centre] = DosKey::none();
    for (int m = 2; m <= 8; ++m) {
        sequences_[csi + "1;" + std::to_string(m) + "E"] = DosKey::none();
        sequences_[std::string("\x1bO") + std::to_string(m) + "E"] = DosKey::none();
    }
    addRxvtForms();
}

// rxvt marks a modified CSI key by its last byte: ^ Control, $ Shift, @ Control and Shift; its
// arrows are ESC [ a-d with Shift and ESC O a-d with Control.
void KeyDecoder::addRxvtForms() {
    const std::string csi = "\x1b[";
    struct Suffix {
        char last;
        Modifier modifier;
    };
    constexpr std::array<Suffix, 3> kSuffixes = {{{'^', kCtrl}, {'$', kShift}, {'@', kCtrl}}};
    for (const auto& k : kTildeKeys)
        for (const auto& suffix : kSuffixes)
            sequences_[csi + std::to_string(k.number) + suffix.last] =
                keyFor(k.function, k.code, suffix.modifier);
    constexpr std::string_view kArrows = "ABCD";
    for (const auto& k : kLetterKeys) {
        if (kArrows.find(k.letter) == std::string_view::npos) continue;
        const char lower = static_cast<char>(k.letter - 'A' + 'a');
        sequences_[csi + lower] = keyFor(false, k.code, kShift);
        sequences_[std::string("\x1bO") + lower] = keyFor(false, k.code, kCtrl);
    }
}

void KeyDecoder::useRxvtFunctionKeys() {
    // rxvt sends Shift-F1..F10 as the codes of F11..F20 (23-34, skipping 27 and 30), with ~,
    // and Control-Shift-F1..F10 as the same codes with ^.
    const std::string csi = "\x1b[";
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(kRxvtShiftedFunctionKeys[static_cast<std::size_t>(i)]);
        sequences_[csi + n + "~"] = DosKey::scan(functionCode(i + 1, kShift));
        sequences_[csi + n + "^"] = DosKey::scan(functionCode(i + 1, kCtrl));
        sequences_[csi + n + "@"] = DosKey::scan(functionCode(i + 1, kCtrl));
    }
}

void KeyDecoder::useEightBitCodeset(const std::array<std::optional<std::uint8_t>, 128>& typed) {
    eightBit_ = typed;
}

void KeyDecoder::addSequence(std::string bytes, DosKey key) {
    // Only escape sequences: single bytes (Backspace, Tab) are decided by termios and ASCII.
    if (bytes.size() < 2 || bytes[0] != kEsc) return;
    // The keypad's own forms stay the keys printed on it: vt100's entry names them F5-F10, a
    // stand-in from terminals that had no such function keys.
    for (const auto& k : kKeypadKeys)
        if (bytes == std::string("\x1bO") + k.final) return;
    sequences_[std::move(bytes)] = key;
}

void KeyDecoder::feed(std::string_view bytes) {
    held_.append(bytes);
    while (!held_.empty() && decodeOne(false) == Step::kDone) {
    }
}

void KeyDecoder::flush() {
    while (!held_.empty()) decodeOne(true);
}

std::uint8_t KeyDecoder::take() {
    const std::uint8_t b = output_.front();
    output_.pop_front();
    return b;
}

void KeyDecoder::emit(DosKey key) {
    if (key.isNone()) return;
    if (key.extended) output_.push_back(0);
    output_.push_back(key.code);
}

KeyDecoder::Step KeyDecoder::decodeOne(bool final) {
    const auto b = static_cast<std::uint8_t>(held_[0]);
    if (b == kEsc) return decodeEscape(final);
    if (b >= 0x80 && eightBit_) {
        held_.erase(0, 1);
        if (const auto c = (*eightBit_)[b - 0x80]) emit(DosKey::character(*c));
        return Step::kDone;
    }
    if (b >= 0x80) return decodeUtf8(final);
    held_.erase(0, 1);
    if (b == 0) return Step::kDone;  // Ctrl-@ would look like the start of an extended key
    if (b == erase_) {
        emit(DosKey::character(dos::kBackspace));
    } else if (b == 0x08 || b == 0x7F) {
        emit(DosKey::character(dos::kCtrlBackspace));
    } else if (b == '\n') {
        emit(DosKey::character(dos::kEnter));
    } else {
        emit(DosKey::character(b));
    }
    return Step::kDone;
}

KeyDecoder::Match KeyDecoder::matchAtStart(std::string_view bytes) const {
    for (std::size_t length = 2; length <= bytes.size(); ++length)
        if (const auto it = sequences_.find(bytes.substr(0, length)); it != sequences_.end())
            return {it->second, length, false};
    const auto next = sequences_.lower_bound(bytes);
    return {{}, 0, next != sequences_.end() && next->first.starts_with(bytes)};
}

KeyDecoder::Step KeyDecoder::decodeDeviceString(bool final) {
    // Longer than any answer asked for: it was typed (Alt-Shift-P and what followed).
    constexpr std::size_t kLongestAnswer = 64;
    const std::size_t end = held_.find("\x1b\\");
    if (end == std::string::npos) {
        if (!final && held_.size() < kLongestAnswer) return Step::kNeedMore;
        // No answer after all: Alt with P, as the user typed it, and the rest as it comes.
        held_.erase(0, 2);
        emit(DosKey::scan(*altScan('P')));
        return Step::kDone;
    }
    // "1$r" and the style's number, then " q": the cursor style the terminal has now.
    const std::string body = held_.substr(2, end - 2);
    if (body.size() > 5 && body.starts_with("1$r") && body.ends_with(" q")) {
        const std::string number = body.substr(3, body.size() - 5);
        if (!number.empty() && number.size() <= 2 &&
            std::all_of(number.begin(), number.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            cursorStyle_ = std::stoi(number);
    }
    held_.erase(0, end + 2);
    return Step::kDone;
}

KeyDecoder::Step KeyDecoder::decodeEscape(bool final) {
    if (held_.size() == 1) {
        if (!final) return Step::kNeedMore;
        held_.clear();
        emit(DosKey::character(dos::kEscape));
        return Step::kDone;
    }
    if (held_[1] == 'P') return decodeDeviceString(final);
    // A known sequence, or the start of one that may still complete.
    const Match match = matchAtStart(held_);
    if (match.length != 0) {
        emit(match.key);
        held_.erase(0, match.length);
        return Step::kDone;
    }
    if (match.incomplete && !final) return Step::kNeedMore;

    const char second = held_[1];
    if (second == kEsc) {
        // ESC and then a whole key sequence: that key with Alt (rxvt, and xterm sending Alt as
        // an ESC prefix). ESC ESC alone waits a moment for the rest.
        const std::string_view rest = std::string_view(held_).substr(1);
        const Match alt = matchAtStart(rest);
        if (alt.length != 0) {
            emit(withAlt(alt.key));
            held_.erase(0, 1 + alt.length);
            return Step::kDone;
        }
        if (!final && (rest.size() == 1 || alt.incomplete)) return Step::kNeedMore;
    }
    if (second == '[' && held_.size() > 2) {
        // An unknown control sequence (a mouse report, a key this table lacks): drop it whole.
        for (std::size_t i = 2; i < held_.size(); ++i) {
            if (isCsiFinal(held_[i])) {
                held_.erase(0, i + 1);
                return Step::kDone;
            }
        }
        if (!final && held_.size() < 32) return Step::kNeedMore;
    }
    if (second == kEsc || final) {
        // ESC ESC, or an ESC whose sequence never completed: the first ESC is Escape.
        held_.erase(0, 1);
        emit(DosKey::character(dos::kEscape));
        return Step::kDone;
    }
    // ESC at once followed by a key: Alt with that key.
    const auto c = static_cast<std::uint8_t>(second);
    if (const auto scan = altScan(c)) {
        held_.erase(0, 2);
        emit(DosKey::scan(*scan));
        return Step::kDone;
    }
    // Alt with a key that has no DOS Alt code: the key alone.
    held_.erase(0, 1);
    return Step::kDone;
}

KeyDecoder::Step KeyDecoder::decodeUtf8(bool final) {
    const utf8::Sequence sequence = utf8::decode(held_);
    switch (sequence.status) {
        case utf8::Sequence::Status::kIncomplete:
            if (!final) return Step::kNeedMore;
            held_.clear();  // the rest never came
            return Step::kDone;
        case utf8::Sequence::Status::kMalformed:  // drop the byte and go on
            held_.erase(0, sequence.length);
            return Step::kDone;
        case utf8::Sequence::Status::kCharacter:
            held_.erase(0, sequence.length);
            if (const auto b = cp437::fromUnicode(sequence.character)) emit(DosKey::character(*b));
            return Step::kDone;
    }
    return Step::kDone;
}

const TerminfoKey kTerminfoKeys[] = {
    {"kf1", DosKey::scan(dos::kF1)},
    {"kf2", DosKey::scan(dos::kF2)},
    {"kf3", DosKey::scan(dos::kF3)},
    {"kf4", DosKey::scan(dos::kF4)},
    {"kf5", DosKey::scan(dos::kF5)},
    {"kf6", DosKey::scan(dos::kF6)},
    {"kf7", DosKey::scan(dos::kF7)},
    {"kf8", DosKey::scan(dos::kF8)},
    {"kf9", DosKey::scan(dos::kF9)},
    {"kf10", DosKey::scan(dos::kF10)},
    {"kf13", DosKey::scan(84)},
    {"kf14", DosKey::scan(85)},
    {"kf15", DosKey::scan(86)},
    {"kf16", DosKey::scan(87)},
    {"kf17", DosKey::scan(88)},
    {"kf18", DosKey::scan(89)},
    {"kf19", DosKey::scan(90)},
    {"kf20", DosKey::scan(91)},
    {"kf21", DosKey::scan(92)},
    {"kf22", DosKey::scan(93)},
    {"kf25", DosKey::scan(94)},
    {"kf26", DosKey::scan(95)},
    {"kf27", DosKey::scan(96)},
    {"kf28", DosKey::scan(97)},
    {"kf29", DosKey::scan(98)},
    {"kf30", DosKey::scan(99)},
    {"kf31", DosKey::scan(100)},
    {"kf32", DosKey::scan(101)},
    {"kf33", DosKey::scan(102)},
    {"kf34", DosKey::scan(103)},
    {"kf49", DosKey::scan(104)},
    {"kf50", DosKey::scan(105)},
    {"kf51", DosKey::scan(106)},
    {"kf52", DosKey::scan(107)},
    {"kf53", DosKey::scan(108)},
    {"kf54", DosKey::scan(109)},
    {"kf55", DosKey::scan(110)},
    {"kf56", DosKey::scan(111)},
    {"kf57", DosKey::scan(112)},
    {"kf58", DosKey::scan(113)},
    {"kcuu1", DosKey::scan(dos::kUp)},
    {"kcud1", DosKey::scan(dos::kDown)},
    {"kcub1", DosKey::scan(dos::kLeft)},
    {"kcuf1", DosKey::scan(dos::kRight)},
    {"khome", DosKey::scan(dos::kHome)},
    {"kend", DosKey::scan(dos::kEnd)},
    {"kpp", DosKey::scan(dos::kPageUp)},
    {"knp", DosKey::scan(dos::kPageDown)},
    {"kich1", DosKey::scan(dos::kInsert)},
    {"kdch1", DosKey::scan(dos::kDelete)},
    {"kcbt", DosKey::scan(dos::kShiftTab)},
    {"kent", DosKey::character(dos::kEnter)},
    {"kLFT5", DosKey::scan(dos::kCtrlLeft)},
    {"kRIT5", DosKey::scan(dos::kCtrlRight)},
    {"kEND5", DosKey::scan(dos::kCtrlEnd)},
    {"kHOM5", DosKey::scan(dos::kCtrlHome)},
    {"kNXT5", DosKey::scan(dos::kCtrlPageDown)},
    {"kPRV5", DosKey::scan(dos::kCtrlPageUp)},
};
const std::size_t kTerminfoKeyCount = std::size(kTerminfoKeys);

}  // namespace platform
