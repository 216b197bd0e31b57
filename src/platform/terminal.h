// The real platform: a terminal through ncursesw, POSIX files and the system clock.
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <termios.h>

#include "platform/colour_map.h"
#include "platform/commands.h"
#include "platform/frame_writer.h"
#include "platform/key_decoder.h"
#include "platform/platform.h"
#include "platform/posix_files.h"
#include "platform/system.h"
#include "platform/video_console.h"

namespace platform {

struct NotATerminal : std::runtime_error {
    NotATerminal() : std::runtime_error("standard input and output must be a terminal") {}
};

class TerminalDisplay : public Display {
  public:
    explicit TerminalDisplay(const Environment& environment) : environment_(environment) {}
    ~TerminalDisplay() override;

    int videoType() override;
    void setTextMode() override;
    void present() override;
    bool hasTextScreen() override;

    bool active() const { return active_; }
    // Gives the terminal back as it was found; safe to call more than once.
    void restore();
    // The terminal changed size: take the new size and repaint everything.
    void resized();
    void beep();

  private:
    void paintNotice();
    void send(const std::string& bytes);
    bool largeEnough() const { return rows_ >= kVisibleRows && columns_ >= kColumns; }
    void readSize();

    const Environment& environment_;
    bool active_ = false;
    bool colour_ = false;
    int rows_ = 0, columns_ = 0;
    bool noticeShown_ = false;
    std::unique_ptr<FrameWriter> writer_;
    std::string enter_, leave_;  // strings that take the terminal over and give it back
    std::string bell_ = "\a";
    termios saved_{};
};

class TerminalKeyboard : public Keyboard {
  public:
    explicit TerminalKeyboard(TerminalDisplay& display, const Environment& environment)
        : display_(display), environment_(environment) {}
    bool wait(std::chrono::milliseconds timeout) override;
    std::uint8_t read() override;

  private:
    void start();
    void readTerminal();

    TerminalDisplay& display_;
    const Environment& environment_;
    std::unique_ptr<KeyDecoder> decoder_;
    std::chrono::milliseconds escapeDelay_{25};
};

class TerminalConsole : public Console {
  public:
    explicit TerminalConsole(TerminalDisplay& display) : display_(display), video_(display) {}
    void write(std::string_view text) override;

  private:
    TerminalDisplay& display_;
    VideoConsole video_;
};

// One of everything the real program uses.
class Terminal {
  public:
    Terminal();
    ~Terminal() { display.restore(); }

    SystemEnvironment environment;
    SystemClock clock;
    TerminalDisplay display{environment};
    TerminalKeyboard keyboard{display, environment};
    TerminalConsole console{display};
    PosixFiles files;
    InProcessCommands commands{display, files};
    Platform platform{display, keyboard, clock, console, environment, commands, files};
};

}  // namespace platform
