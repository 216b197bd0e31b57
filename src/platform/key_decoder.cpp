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

using namespace keys;

constexpr char kEsc = '\x1b';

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
    for (std::size_t i = 0; i < kLinuxShiftedFunctionKeys.size(); ++i)
        sequences_[csi + std::to_string(kLinuxShiftedFunctionKeys[i]) + "~"] =
            DosKey::scan(functionCode(static_cast<int>(i) + 1, kShift));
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

}  // namespace platform
