// The headless twin of the platform, for tests: video memory in memory, a key script, a clock
// that the test sets and that moves on while the keyboard waits.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/commands.h"
#include "platform/dos_keys.h"
#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "platform/video_console.h"
#include "support/faulty_files.h"

namespace platform {

class HeadlessDisplay : public Display {
  public:
    int videoType() override { return videoType_; }
    void setTextMode() override {}
    void present() override { ++presents_; }
    bool hasTextScreen() override { return true; }

    void setVideoType(int type) { videoType_ = type; }
    // Row r as its code page 437 bytes (0x00 shown as a blank), columns first..last.
    std::string text(int row, int first = 1, int last = kColumns) const;
    // Row r as UTF-8, for messages in test failures.
    std::string utf8(int row) const;
    // All 25 rows as UTF-8 lines, for golden comparisons.
    std::string screen() const;
    std::uint8_t attributeAt(int row, int column) const;
    int presents() const { return presents_; }

  private:
    int videoType_ = kVideoColour;
    int presents_ = 0;
};

class HeadlessClock : public Clock {
  public:
    ClockTime now() override { return now_; }
    std::optional<int> utcOffsetMinutesAt(const UtcMinute& utc) override {
        return zone_ ? zone_(utc) : std::nullopt;
    }
    int setTimeOfDay(int hour, int minute, int second, int hundredths) override;

    // Sets the date and time; the weekday and day of the year follow from the date.
    void set(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int hundredths = 0);
    void advance(std::chrono::milliseconds step);
    // Makes setTimeOfDay refuse with this errno (0: accept).
    void refuseSetTime(int error) { refusal_ = error; }
    int timesSet() const { return timesSet_; }
    // A zone as the Linux clock knows one: each reading's daylight flag and offset, and the
    // zone's offset (in minutes) at any UTC moment. Without one the clock says neither.
    using ZoneOffsets = std::function<std::optional<int>(const UtcMinute&)>;
    void setZone(std::optional<bool> daylight, std::optional<int> offsetMinutes,
                 ZoneOffsets offsetAt) {
        now_.daylight = daylight;
        now_.utcOffsetMinutes = offsetMinutes;
        zone_ = std::move(offsetAt);
    }

  private:
    ClockTime now_;
    ZoneOffsets zone_;
    long long subHundredthMs_ = 0;  // milliseconds below the hundredths shown
    int refusal_ = 0;
    int timesSet_ = 0;
};

// Keys and pauses, played in order. When the script runs out the terminal is gone.
class HeadlessKeyboard : public Keyboard {
  public:
    explicit HeadlessKeyboard(HeadlessClock& clock) : clock_(clock) {}
    bool wait(std::chrono::milliseconds timeout) override;
    std::uint8_t read() override;

    HeadlessKeyboard& type(std::string_view characters);
    HeadlessKeyboard& key(std::uint8_t scanCode);  // an extended key: 0 then the scan code
    HeadlessKeyboard& byte(std::uint8_t b);
    HeadlessKeyboard& pause(std::chrono::milliseconds length);
    // Runs an action when the script reaches it (a test's way to change the world mid-run).
    HeadlessKeyboard& then(std::function<void()> action);
    bool empty() const { return script_.empty(); }
    // Total time the keyboard has waited for keys.
    std::chrono::milliseconds waited() const { return waited_; }
    int waits() const { return waits_; }

  private:
    struct Pause {
        std::chrono::milliseconds left;
    };
    HeadlessClock& clock_;
    std::deque<std::variant<std::uint8_t, Pause, std::function<void()>>> script_;
    std::chrono::milliseconds waited_{0};
    int waits_ = 0;
};

class HeadlessConsole : public Console {
  public:
    explicit HeadlessConsole(Display& display) : video_(display) {}
    void write(std::string_view text) override;
    int beeps() const { return beeps_; }
    const std::string& written() const { return written_; }

  private:
    VideoConsole video_;
    std::string written_;
    int beeps_ = 0;
};

class HeadlessEnvironment : public Environment {
  public:
    std::optional<std::string> get(std::string_view name) const override;
    void set(std::string name, std::string value) { values_[std::move(name)] = std::move(value); }

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

// Owns one of everything; files are real files under the drive map the test sets up.
class Headless {
  public:
    Headless();
    // Files under the given drive map, with workingDirectory as the process's working directory.
    Headless(DriveMap drives, std::filesystem::path workingDirectory);

    HeadlessDisplay display;
    HeadlessClock clock;
    HeadlessKeyboard keyboard{clock};
    HeadlessConsole console{display};
    HeadlessEnvironment environment;
    FaultyFiles files;
    InProcessCommands commands{display};
    Platform platform{display, keyboard, clock, console, environment, commands, files};
};

}  // namespace platform
