// The real platform: a terminal through terminfo, POSIX files and the system clock.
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
#include "platform/posix/posix_files.h"
#include "platform/posix/system.h"
#include "platform/video_console.h"

namespace platform {

struct NotATerminal : std::runtime_error {
    NotATerminal() : std::runtime_error("standard input and output must be a terminal") {}
};

// The terminal is there but cannot show the program: no terminfo entry for TERM, or one that
// cannot move the cursor. The message says what to do.
struct UnsupportedTerminal : std::runtime_error {
    using std::runtime_error::runtime_error;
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
    // In an 8-bit codeset, the code page 437 byte of each typed byte 0x80-0xFF.
    const std::optional<std::array<std::optional<std::uint8_t>, 128>>& typedBytes() const {
        return typed_;
    }
    // Whether the screen is shown (not the notice of a terminal too small for it).
    bool showsScreen() const { return largeEnough(); }
    // Asks the terminal to make its window large enough for the screen (xterm's window-size
    // request, which it obeys with allowWindowOps; others, tmux among them, ignore it). The
    // resize that follows, if any, shows the screen.
    void askForSize();
    // Stops the program as the shell asked (SIGTSTP, or the suspend key), the terminal given
    // back first; returns once the program is continued, the terminal taken again.
    void suspend();
    // The program was continued: take the terminal again and repaint it whole.
    void continued();
    // The terminal answered which cursor style the user had: it is given back on leaving.
    void userCursorStyleIs(int style);

  private:
    void take();
    void giveBack();
    // Hands the signal handlers what gives the terminal back should a fault end the program.
    void keepRestore();
    void paintNotice();
    void send(const std::string& bytes);
    // Returns once the program is the terminal's foreground; throws Interrupted for a
    // terminating signal that arrives while it waits in the background.
    void awaitForeground();
    bool largeEnough() const { return rows_ >= kVisibleRows && columns_ >= kColumns; }
    void readSize();

    const Environment& environment_;
    bool active_ = false;
    bool colour_ = false;
    int rows_ = 0, columns_ = 0;
    bool noticeShown_ = false;
    std::unique_ptr<FrameWriter> writer_;
    std::string enter_;                  // the string that takes the terminal over
    std::string leaveHead_, leaveTail_;  // and gives it back, round the cursor's release
    std::string bell_ = "\a";
    termios saved_{}, raw_{};
    bool taken_ = false;    // the terminal is in the program's modes now
    bool entered_ = false;  // and enter_ has gone out to it since
    std::optional<std::array<std::optional<std::uint8_t>, 128>> typed_;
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
    void handleSignal(int number);

    TerminalDisplay& display_;
    const Environment& environment_;
    std::unique_ptr<KeyDecoder> decoder_;
    std::optional<std::uint8_t> suspendByte_;  // the terminal's suspend character (Ctrl-Z)
    std::uint8_t interruptByte_ = 0x03;        // Ctrl-C, or the terminal's own interrupt key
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

// Ends the program as the signal ends a program, so that its parent sees which one (the
// terminal must have been given back); returns only should the signal not end it.
void endAsSignal(int number);

// One of everything the real program uses, over the environment and the drive map the start-up
// made.
class Terminal {
  public:
    Terminal(Environment& environment, DriveMap drives);
    // The display first, while the keyboard still is; the display's own destructor throws
    // nothing, and would give the terminal back too.
    ~Terminal() {
        try {
            display.restore();
        } catch (...) {
        }
    }

    Environment& environment;
    SystemClock clock;
    TerminalDisplay display{environment};
    TerminalKeyboard keyboard{display, environment};
    TerminalConsole console{display};
    PosixFiles files;
    InProcessCommands commands{display};
    Platform platform{display, keyboard, clock, console, environment, commands, files};
};

}  // namespace platform
