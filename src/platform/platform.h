// The operating system as the rest of the program sees it. Three implementations exist: the
// POSIX backend of tlv (platform/posix: the terminal through terminfo, POSIX files and clock),
// the DOS backend of TLV.EXE (platform/dos: text memory, BIOS keys, DOS files and clock), and
// the headless twin the tests drive (tests/support/headless.h).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

constexpr int kColumns = 80;
constexpr int kVisibleRows = 25;
constexpr int kVideoRows = 30;  // the service also addresses rows 26-30 beyond the visible page
constexpr int kRowBytes = kColumns * 2;
constexpr int kVideoBytes = kVideoRows * kRowBytes;  // 4,800

// The adapter's equipment-word video types that the screen service understands.
constexpr int kVideoColour = 2;
constexpr int kVideoMonochrome = 3;

enum class CursorShape { kHidden, kBlock, kNormal };

// Text-mode video memory with the adapter state that goes with it. Cell (row, column), both
// counted from 1, is the two bytes at (row - 1) * 160 + (column - 1) * 2: character, attribute.
class Display {
  public:
    virtual ~Display() = default;

    std::array<std::uint8_t, kVideoBytes>& memory() { return memory_; }
    const std::array<std::uint8_t, kVideoBytes>& memory() const { return memory_; }
    std::uint8_t& character(int row, int column) { return memory_[offset(row, column)]; }
    std::uint8_t& attribute(int row, int column) { return memory_[offset(row, column) + 1]; }

    // The BIOS equipment word's video type (2 colour, 3 monochrome, anything else unsupported).
    virtual int videoType() = 0;
    // BIOS video mode 3: 80 x 25 colour text. The real backend takes over the terminal here.
    virtual void setTextMode() = 0;
    // Makes the visible screen show video memory; only what changed is sent.
    virtual void present() = 0;
    // True when the screen really is 80 x 25 in text mode ("MODE CO80" checks this).
    virtual bool hasTextScreen() = 0;

    void setCursor(int row, int column) {
        cursorRow_ = row;
        cursorColumn_ = column;
    }
    void setCursorShape(CursorShape shape) { cursorShape_ = shape; }
    void setPalette(int reg, std::uint8_t value) { palette_[reg & 15] = value & 0x3F; }
    void setBorder(int colour) { border_ = colour; }

    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    CursorShape cursorShape() const { return cursorShape_; }
    std::uint8_t palette(int reg) const { return palette_[reg & 15]; }
    const std::array<std::uint8_t, 16>& palette() const { return palette_; }
    int border() const { return border_; }

    static constexpr std::array<std::uint8_t, 16> kDefaultPalette = {
        0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

  private:
    static int offset(int row, int column) { return (row - 1) * kRowBytes + (column - 1) * 2; }

    std::array<std::uint8_t, kVideoBytes> memory_{};
    std::array<std::uint8_t, 16> palette_ = kDefaultPalette;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    CursorShape cursorShape_ = CursorShape::kNormal;
    int border_ = 0;
};

// The terminal went away (end of input or hang-up): the program must end, not spin.
struct TerminalGone : std::runtime_error {
    TerminalGone() : std::runtime_error("the terminal is gone") {}
};

// A terminating signal arrived while the program waited for a key.
struct Interrupted : std::runtime_error {
    explicit Interrupted(int signalNumber)
        : std::runtime_error("interrupted by a signal"), signal(signalNumber) {}
    int signal;
};

// The user left while the screen could not be shown (x, q or Escape under the notice of a
// terminal too small): the program ends as leaving the menu ends it.
struct LeftUnseen : std::runtime_error {
    LeftUnseen() : std::runtime_error("left under the notice") {}
};

// The keyboard delivers DOS key bytes: a character, or 0 followed by a scan code.
class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // Blocks until a key byte is waiting or the timeout passes; true when one is waiting.
    // Throws TerminalGone, Interrupted or LeftUnseen.
    virtual bool wait(std::chrono::milliseconds timeout) = 0;
    // Takes the next key byte; only call after wait() said one is waiting.
    virtual std::uint8_t read() = 0;
};

// What the computer's clock reads: the local date and time, as DOS's get-date and get-time
// give them.
struct ClockTime {
    int year = 1992;
    int month = 1;
    int day = 1;
    int weekday = 0;  // as the clock counts: 0 Sunday ... 6 Saturday (calendar::kClockSunday)
    int yearDay = 1;  // 1 ... 366
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
    // Whether the clock shows daylight-saving time, where the platform knows it (the Linux
    // clock keeps UTC and the zone's rules): in the hour a change back repeats, the one thing
    // that tells its two passes apart. Unknown (DOS's clock) otherwise.
    std::optional<bool> daylight;
    // The zone's offset from UTC in minutes, where the platform knows it: whether the flag
    // above speaks of the home city's clock at all.
    std::optional<int> utcOffsetMinutes;
};

// A moment of UTC, to the minute.
struct UtcMinute {
    int year = 1992, month = 1, day = 1, hour = 0, minute = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual ClockTime now() = 0;
    // The offset from UTC in minutes that the clock's zone has at a UTC moment, where the
    // platform knows the zone's rules (the Linux clock); none where it keeps local time only
    // (DOS). Whether the zone keeps a city's clock all year tells whether the daylight flag
    // of a reading speaks of that city's clock.
    virtual std::optional<int> utcOffsetMinutesAt(const UtcMinute&) { return std::nullopt; }
    // Sets the time of day, keeping the date. Returns 0 or the errno of the refusal.
    virtual int setTimeOfDay(int hour, int minute, int second, int hundredths) = 0;
};

// DOS console output: text written through the operating system. BEL beeps.
class Console {
  public:
    virtual ~Console() = default;
    virtual void write(std::string_view text) = 0;
};

class Environment {
  public:
    virtual ~Environment() = default;
    virtual std::optional<std::string> get(std::string_view name) const = 0;

    // VGA=BW (or bw, and anything after it), DOS's way to ask for black-and-white screens.
    bool asksBlackAndWhite() const {
        const auto vga = get("VGA");
        return vga && (vga->starts_with("BW") || vga->starts_with("bw"));
    }
};

// The command lines the program runs, carried out in-process: never through a shell.
class Commands {
  public:
    virtual ~Commands() = default;
    // Returns 0 when the command was carried out, a DOS error code otherwise.
    virtual int run(std::string_view commandLine) = 0;
};

class Files;

// The services one run of the program uses, whichever backend provides them.
struct Platform {
    Display& display;
    Keyboard& keyboard;
    Clock& clock;
    Console& console;
    Environment& environment;
    Commands& commands;
    Files& files;
};

}  // namespace platform
