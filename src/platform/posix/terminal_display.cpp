// The terminal as the program's display: taken over and given back, painted through the frame
// writer, stopped and continued with the shell, and a notice while it is too small.
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>

#include "platform/posix/descriptor.h"
#include "platform/posix/terminal.h"
#include "platform/posix/terminal_signals.h"
#include "platform/posix/terminfo.h"
#include "platform/posix/text_encoding.h"

namespace platform {
namespace {

// The locale's codeset decides how characters reach the terminal. A UTF-8 locale speaks UTF-8;
// so does the C/POSIX locale, which says nothing of the terminal. Any other (an 8-bit codeset
// such as ISO-8859-1) is the terminal's own and is spoken through iconv.
std::string chooseCodeset() {
    std::string codeset = localeCodeset();
    if (speaksUtf8(codeset)) {
        if (codeset != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
        return "UTF-8";
    }
    return codeset;
}

// NO_COLOR asks for no colour at all; so does VGA=BW, whose screens are bright white on black
// throughout: the terminal's own colours show them best, bright as bold.
bool noColourWanted(const Environment& environment) {
    const auto noColour = environment.get("NO_COLOR");
    return (noColour && !noColour->empty()) || environment.asksBlackAndWhite();
}

constexpr const char* kTooSmall = "Tolvane needs a terminal of at least 80 x 25.";

// The notice in lines of at most `width` columns, broken between words (a word longer than
// the width is cut).
std::string wrapped(const std::string& text, int width) {
    width = std::max(width, 1);
    std::string out, line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        std::string word = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            out += line + "\r\n";
            line.clear();
        }
        while (static_cast<int>(word.size()) > width) {
            out += word.substr(0, static_cast<std::size_t>(width)) + "\r\n";
            word.erase(0, static_cast<std::size_t>(width));
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

// Whether the program is the terminal's foreground (or the terminal cannot tell): only then
// may it write to the terminal or set its modes without being stopped for it.
bool inForeground() {
    // The program never changes its process group, and after its exec nobody else can: it is
    // asked once, not before every write.
    static const pid_t own = ::getpgrp();
    const pid_t foreground = ::tcgetpgrp(STDOUT_FILENO);
    return foreground < 0 || foreground == own;
}

constexpr const char* kSetTerm =
    "set TERM to your terminal's type (for example xterm-256color, tmux-256color or linux)";

}  // namespace

TerminalDisplay::~TerminalDisplay() {
    // A destructor must not throw: it may run while another exception unwinds, and a second
    // one ends the program without the terminal given back. Giving it back can meet a
    // terminating signal while it waits to be in front (Interrupted) or a terminal gone; the
    // program is leaving either way, so it leaves without the rest.
    try {
        restore();
    } catch (...) {
    }
}

int TerminalDisplay::videoType() {
    if (!active_) setTextMode();
    return colour_ ? kVideoColour : kVideoMonochrome;
}

void TerminalDisplay::setTextMode() {
    if (active_) return;
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) throw NotATerminal();
    const std::string codeset = chooseCodeset();
    const auto term = environment_.get("TERM");
    if (!term || term->empty())
        throw UnsupportedTerminal(std::string("TERM is not set: ") + kSetTerm);
    if (!terminfo::load())
        throw UnsupportedTerminal("no terminfo entry describes TERM=" + *term + ": " + kSetTerm);
    const std::string cup = terminfo::string("cup");
    if (cup.empty() || terminfo::flag("hc"))
        throw UnsupportedTerminal(
            "TERM=" + *term +
            " cannot move the cursor, which a full-screen program needs: " + kSetTerm);
    terminal_signals::install();
    ::tcgetattr(STDIN_FILENO, &saved_);
    raw_ = saved_;
    raw_.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw_.c_cflag |= CS8;
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;

    const int colours = terminfo::number("colors");
    const std::string setaf = terminfo::string("setaf"), setab = terminfo::string("setab");
    colour_ = colours >= 8 && !setaf.empty() && !setab.empty() && !noColourWanted(environment_);
    const colour::Depth depth = !colour_         ? colour::Depth::kMonochrome
                                : colours >= 256 ? colour::Depth::k256
                                : colours >= 16  ? colour::Depth::k16
                                                 : colour::Depth::k8;
    TerminalStrings strings = xtermStrings();
    strings.moveTo = [cup = terminfo::Parameterised(cup)](int row, int column) {
        return cup(row, column);
    };
    if (colour_) {
        strings.foreground = [setaf = terminfo::Parameterised(setaf)](int c) { return setaf(c); };
        strings.background = [setab = terminfo::Parameterised(setab)](int c) { return setab(c); };
    }
    auto take = [](std::string& into, const char* name) {
        if (std::string value = terminfo::string(name); !value.empty()) into = value;
    };
    take(strings.normal, "sgr0");
    take(strings.bold, "bold");
    take(strings.blink, "blink");
    take(strings.reverse, "rev");
    take(strings.hideCursor, "civis");
    take(strings.showCursor, "cnorm");
    strings.veryVisible = terminfo::string("cvvis");
    if (const std::string ss = terminfo::string("Ss"); !ss.empty()) {
        strings.cursorStyle = [ss](int shape) { return terminfo::withParameters(ss, shape); };
        strings.resetCursorStyle = terminfo::string("Se");
    }
    take(strings.clear, "clear");
    strings.lastCellScrolls = terminfo::flag("am") && !terminfo::flag("xenl");
    if (codeset != "UTF-8") {
        const LineDrawing acs{terminfo::string("acsc"), terminfo::string("smacs"),
                              terminfo::string("rmacs")};
        if (auto legacy = legacyEncoding(codeset, acs)) {
            strings.glyphs = legacy->glyphs;
            typed_ = legacy->typed;
        }
    }
    take(bell_, "bel");
    writer_ = std::make_unique<FrameWriter>(strings, depth);

    // xterm's Alt as an ESC prefix (its old setting saved, to be restored on the way out),
    // then the alternate screen and keypad transmit mode. The Alt request goes first: tmux
    // passes it on only from the main screen.
    const std::string altAsEscape = "\x1b[?1036s\x1b[?1036h", altRestored = "\x1b[?1036r";
    enter_ = altAsEscape + terminfo::throughTmux(environment_, altAsEscape) +
             terminfo::string("smcup") + terminfo::string("smkx");
    // Where the cursor's shape can be changed, ask which one the user has (DECRQSS), to give
    // it back on leaving; the answer comes in with the keys whenever it comes.
    if (strings.cursorStyle) enter_ += "\x1bP$q q\x1b\\";
    // Leaving clears the screen and puts the cursor home first: a terminal without an
    // alternate screen (vt100, GNU screen with altscreen off) then shows the prompt at the
    // top of a clear screen, not over the menu.
    leaveHead_ = strings.normal + strings.clear;
    leaveTail_ = terminfo::string("rmkx") + terminfo::string("rmcup") + altRestored +
                 terminfo::throughTmux(environment_, altRestored);
    active_ = true;
    this->take();
    readSize();
}

void TerminalDisplay::take() {
    // The string that takes the terminal over goes out with the first frame, in one write.
    if (!taken_) entered_ = false;
    // Setting the modes from the background would stop the program again at each try; it
    // waits to be in front first, where a signal that ends it is still taken.
    awaitForeground();
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw_);
    taken_ = true;
    keepRestore();
}

void TerminalDisplay::keepRestore() {
    // Until the terminal was taken over there is nothing on it to take away: only its modes.
    if (taken_)
        terminal_signals::keepRestore(
            entered_ ? leaveHead_ + writer_->releaseCursor() + leaveTail_ : std::string(), saved_);
}

void TerminalDisplay::giveBack() {
    if (!taken_) return;
    taken_ = false;
    terminal_signals::dropRestore();
    // In the background the program would be stopped for writing, and never end.
    if (!inForeground()) return;
    // Leaving clears the screen: not the user's own, should nothing have been shown on it.
    try {
        if (entered_) send(leaveHead_ + writer_->releaseCursor() + leaveTail_);
    } catch (const TerminalGone&) {
    }
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
}

void TerminalDisplay::suspend() {
    if (!active_) return;
    giveBack();
    // Stopped as the shell would stop a program without a handler; caught again once the
    // program runs again.
    terminal_signals::actAsDefault(SIGTSTP);
    continued();
}

void TerminalDisplay::userCursorStyleIs(int style) {
    if (writer_) writer_->setUserCursorStyle(style);
    keepRestore();
}

void TerminalDisplay::continued() {
    if (!active_) return;
    // Whoever had the terminal meanwhile may have changed its modes and its screen.
    taken_ = false;
    take();
    readSize();
    writer_->invalidate();
    noticeShown_ = false;
    present();
}

void TerminalDisplay::readSize() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows_ = size.ws_row;
        columns_ = size.ws_col;
    } else {
        rows_ = std::max(terminfo::number("lines"), 0);
        columns_ = std::max(terminfo::number("cols"), 0);
    }
    if (writer_) writer_->setTerminalSize(rows_, columns_);
}

bool TerminalDisplay::hasTextScreen() {
    if (!active_) setTextMode();
    return largeEnough();
}

void TerminalDisplay::awaitForeground() {
    while (!inForeground()) {
        // In the background (started with &, or by a program such as timeout): a signal that
        // ends the program ends it now, without waiting to paint; otherwise it stops, as a
        // background job that writes to its terminal is stopped, until it is in front.
        while (const auto number = terminal_signals::take())
            if (terminal_signals::terminates(*number)) throw Interrupted(*number);
        ::raise(SIGTTOU);
    }
}

void TerminalDisplay::send(const std::string& bytes) {
    awaitForeground();
    const auto write = [](const std::string& out) {
        if (!writeAll(STDOUT_FILENO,
                      std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size())))
            throw TerminalGone();
    };
    if (!taken_ || entered_) {
        write(bytes);
        return;
    }
    write(enter_ + bytes);
    entered_ = true;
    keepRestore();
}

void TerminalDisplay::restore() {
    if (!active_) return;
    giveBack();
    active_ = false;
}

void TerminalDisplay::beep() {
    if (active_) send(bell_);
}

void TerminalDisplay::resized() {
    if (!active_) return;
    readSize();
    writer_->invalidate();
    noticeShown_ = false;  // it names the size, and wraps to the new width
    present();
}

void TerminalDisplay::paintNotice() {
    if (noticeShown_) return;
    const std::string text = std::string(kTooSmall) + " This one is " + std::to_string(columns_) +
                             " x " + std::to_string(rows_) +
                             ": make the window larger, or press x or Escape to leave.";
    // How to get the rows, below it where the window has room for it (an 80 x 24 one has).
    constexpr const char* kAdvice =
        "For 25 rows from the start: xterm -geometry 80x25, or in tmux: resize-window -x 80 -y"
        " 25. Press r to ask this terminal for 80 x 25 (xterm does it when allowWindowOps is"
        " on).";
    std::string shown = wrapped(text, columns_);
    if (const std::string more = shown + "\r\n\r\n" + wrapped(kAdvice, columns_);
        std::count(more.begin(), more.end(), '\n') < rows_)
        shown = more;
    send(terminfo::string("sgr0") + terminfo::string("clear") + shown + terminfo::string("civis"));
    noticeShown_ = true;
    writer_->invalidate();
}

void TerminalDisplay::askForSize() {
    if (!active_) return;
    // CSI 8 ; rows ; columns t, never smaller than the window is in either direction.
    send("\x1b[8;" + std::to_string(std::max(rows_, kVisibleRows)) + ";" +
         std::to_string(std::max(columns_, kColumns)) + "t");
}

void TerminalDisplay::present() {
    if (!active_ || !taken_) return;
    if (!largeEnough()) {
        paintNotice();
        return;
    }
    noticeShown_ = false;
    send(writer_->frame(*this));
}

}  // namespace platform
