// Turns the bytes a terminal sends into DOS key bytes: a character, or 0 and a BIOS scan code.
// It is fed bytes and told when the escape delay has passed, so it is tested without a terminal.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/key_tables.h"

namespace platform {

class KeyDecoder {
  public:
    // eraseByte is what the terminal sends for Backspace (termios VERASE, 0x7F or 0x08); the
    // other of the two is Control-Backspace.
    explicit KeyDecoder(std::uint8_t eraseByte = 0x7F);

    // The sequences that xterm, tmux, screen and the Linux console send are built in
    // (keys::builtInSequences); a terminfo entry adds or overrides its own.
    void addSequence(std::string bytes, DosKey key);
    // rxvt's function keys: Shift-F1..F10 arrive as the codes that xterm gives F11..F20.
    void useRxvtFunctionKeys();
    // A terminal in an 8-bit codeset: bytes 0x80-0xFF are characters of that codeset, each
    // one the code page 437 byte given here (or nothing), not UTF-8.
    void useEightBitCodeset(const std::array<std::optional<std::uint8_t>, 128>& typed);

    void feed(std::string_view bytes);
    // True while the bytes held could still be the start of a longer sequence.
    bool pending() const { return !held_.empty(); }
    // True while what is held looks like a terminal's answer that has not ended yet: it may come
    // in pieces, more slowly than a key's bytes.
    bool pendingAnswer() const { return held_.starts_with("\x1bP"); }
    // The escape delay has passed: what is held is taken as it stands (a lone ESC is Escape).
    void flush();

    bool hasOutput() const { return !output_.empty(); }
    std::uint8_t take();

    // The terminal's answer to the request for its cursor style (DECRQSS "SP q"), when one has
    // come: the DECSCUSR number of the shape the user had. Answers are never typed.
    std::optional<int> cursorStyleReport() const { return cursorStyle_; }

  private:
    enum class Step { kDone, kNeedMore };
    // The known sequence the bytes start with (length 0: none), or whether they are the start
    // of one that may still complete.
    struct Match {
        DosKey key;
        std::size_t length = 0;
        bool incomplete = false;
    };
    Match matchAtStart(std::string_view bytes) const;
    // The key a whole sequence stands for: the terminal's own first, then the built-in ones.
    std::optional<DosKey> find(std::string_view bytes) const;
    // Whether some sequence, the terminal's own or a built-in one, begins with these bytes.
    bool begins(std::string_view bytes) const;
    Step decodeOne(bool final);
    Step decodeEscape(bool final);
    Step decodeUtf8(bool final);
    // A device control string (ESC P ... ESC \): a terminal's answer, taken and dropped.
    Step decodeDeviceString(bool final);
    void emit(DosKey key);

    std::uint8_t erase_;
    // The terminal's own sequences, sorted by their bytes: few, added once at start.
    std::vector<std::pair<std::string, DosKey>> own_;
    std::optional<std::array<std::optional<std::uint8_t>, 128>> eightBit_;
    std::string held_;
    std::deque<std::uint8_t> output_;
    std::optional<int> cursorStyle_;
};

}  // namespace platform
