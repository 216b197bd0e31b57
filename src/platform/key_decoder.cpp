#include "platform/key_decoder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "platform/cp437.h"
#include "platform/dos_keys.h"
#include "platform/key_sequences.h"
#include "platform/utf8.h"

namespace platform {
namespace {

using namespace keys;

constexpr char kEsc = '\x1b';

bool isCsiFinal(char c) {
    return c >= 0x40 && c <= 0x7E;
}

std::string_view textOf(const std::pair<std::string, DosKey>& entry) {
    return entry.first;
}
std::string_view textOf(const Sequence& entry) {
    return entry.text();
}

// The first entry whose bytes do not sort before these, in a list sorted by its bytes: the
// terminal's own sequences or the built-in table.
template <typename Entries>
auto firstNotBefore(Entries& entries, std::string_view bytes) {
    return std::lower_bound(
        entries.begin(), entries.end(), bytes,
        [](const auto& entry, std::string_view b) { return textOf(entry) < b; });
}

}  // namespace

KeyDecoder::KeyDecoder(std::uint8_t eraseByte) : erase_(eraseByte) {}

void KeyDecoder::useRxvtFunctionKeys() {
    // rxvt sends Shift-F1..F10 as the codes of F11..F20 (23-34, skipping 27 and 30), with ~,
    // and Control-Shift-F1..F10 as the same codes with ^.
    const std::string csi = "\x1b[";
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(kRxvtShiftedFunctionKeys[static_cast<std::size_t>(i)]);
        addSequence(csi + n + "~", DosKey::scan(functionCode(i + 1, kShift)));
        addSequence(csi + n + "^", DosKey::scan(functionCode(i + 1, kCtrl)));
        addSequence(csi + n + "@", DosKey::scan(functionCode(i + 1, kCtrl)));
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
    const auto at = firstNotBefore(own_, bytes);
    if (at != own_.end() && at->first == bytes)
        at->second = key;
    else
        own_.emplace(at, std::move(bytes), key);
}

std::optional<DosKey> KeyDecoder::find(std::string_view bytes) const {
    if (const auto own = firstNotBefore(own_, bytes); own != own_.end() && own->first == bytes)
        return own->second;
    const auto table = builtInSequences();
    if (const auto built = firstNotBefore(table, bytes);
        built != table.end() && built->text() == bytes)
        return built->key;
    return std::nullopt;
}

bool KeyDecoder::begins(std::string_view bytes) const {
    if (const auto own = firstNotBefore(own_, bytes);
        own != own_.end() && own->first.starts_with(bytes))
        return true;
    const auto table = builtInSequences();
    const auto built = firstNotBefore(table, bytes);
    return built != table.end() && built->text().starts_with(bytes);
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
        if (const auto key = find(bytes.substr(0, length))) return {*key, length, false};
    return {{}, 0, begins(bytes)};
}

KeyDecoder::Step KeyDecoder::decodeDeviceString(bool final) {
    // Longer than any answer asked for: it was typed (Alt-Shift-P and what followed). The end
    // is looked for only within that length, so that what is decided does not depend on how
    // many bytes one read brought.
    constexpr std::size_t kLongestAnswer = 64;
    std::size_t end = held_.find("\x1b\\");
    if (end != std::string::npos && end + 2 > kLongestAnswer) end = std::string::npos;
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
        // One with no final byte within its first 32 is no control sequence but typed keys,
        // however many bytes came in the same read.
        constexpr std::size_t kLongestSequence = 32;
        for (std::size_t i = 2; i < std::min(held_.size(), kLongestSequence); ++i) {
            if (isCsiFinal(held_[i])) {
                held_.erase(0, i + 1);
                return Step::kDone;
            }
        }
        if (!final && held_.size() < kLongestSequence) return Step::kNeedMore;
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
