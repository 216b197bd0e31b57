#include "platform/terminal.h"

#define NCURSES_WIDECHAR 1
#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"

namespace platform {
namespace {

// Signals reach the key wait through a pipe, so no signal is lost between a check and poll().
int signalPipe[2] = {-1, -1};

extern "C" void onSignal(int number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

void installSignalHandlers() {
    if (signalPipe[0] >= 0) return;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int number : {SIGWINCH, SIGTERM, SIGINT, SIGHUP}) ::sigaction(number, &action, nullptr);
}

void ensureUtf8Locale() {
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_ALL, "C.UTF-8");
}

void putCapability(const char* name) {
    char* value = tigetstr(name);
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) putp(value);
}

bool noColourWanted(const Environment& environment) {
    const auto value = environment.get("NO_COLOR");
    return value && !value->empty();
}

constexpr const char* kTooSmall = "Tolvane needs a terminal of at least 80 x 25.";

}  // namespace

TerminalDisplay::~TerminalDisplay() { restore(); }

int TerminalDisplay::videoType() {
    if (!active_) setTextMode();
    return colour_ ? kVideoColour : kVideoMonochrome;
}

void TerminalDisplay::setTextMode() {
    if (active_) return;
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) throw NotATerminal();
    ensureUtf8Locale();
    if (!environment_.get("ESCDELAY")) set_escdelay(25);
    installSignalHandlers();  // before initscr, so ncurses leaves SIGWINCH to us
    if (newterm(nullptr, stdout, stdin) == nullptr) throw NotATerminal();
    active_ = true;
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    putCapability("smkx");
    // Ask xterm to send Alt as an ESC prefix; its old setting is saved and restored on exit.
    std::fputs("\x1b[?1036s\x1b[?1036h", stdout);
    std::fflush(stdout);
    colour_ = has_colors() && !noColourWanted(environment_);
    if (colour_) {
        start_color();
        depth_ = COLORS >= 256 ? colour::Depth::k256
                 : COLORS >= 16 ? colour::Depth::k16
                                : colour::Depth::k8;
    }
    repaintAll_ = true;
}

bool TerminalDisplay::hasTextScreen() {
    if (!active_) setTextMode();
    return LINES >= kVisibleRows && COLS >= kColumns;
}

void TerminalDisplay::restore() {
    if (!active_) return;
    active_ = false;
    putCapability("rmkx");
    std::fputs("\x1b[?1036r", stdout);
    curs_set(1);
    endwin();
    std::fflush(stdout);
}

void TerminalDisplay::beep() {
    if (active_) ::beep();
}

void TerminalDisplay::resized() {
    if (!active_) return;
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    repaintAll_ = true;
    clearok(curscr, TRUE);
    present();
}

void TerminalDisplay::paintNotice() {
    erase();
    mvaddnstr(0, 0, kTooSmall, COLS);
    curs_set(0);
    refresh();
    repaintAll_ = true;
}

void TerminalDisplay::paintCell(int row, int column) {
    const int at = (row - 1) * kRowBytes + (column - 1) * 2;
    const std::uint8_t ch = memory()[at], attribute = memory()[at + 1];
    const wchar_t text[2] = {static_cast<wchar_t>(cp437::toUnicode(ch)), L'\0'};
    attr_t attrs = A_NORMAL;
    int pair = 0;
    if (colour_) {
        const auto style = colour::styleFor(attribute, palette(), depth_);
        pair = alloc_pair(style.foreground, style.background);
        if (pair < 0) pair = 0;
        if (style.bold) attrs |= A_BOLD;
        if (style.blink) attrs |= A_BLINK;
    } else {
        const auto style = colour::styleFor(attribute, palette(), colour::Depth::kMonochrome);
        if (style.bold) attrs |= A_BOLD;
        if (style.reverse) attrs |= A_REVERSE;
        if (style.blink) attrs |= A_BLINK;
    }
    cchar_t cell;
    setcchar(&cell, text, attrs, 0, &pair);
    mvadd_wch(row - 1, column - 1, &cell);
}

void TerminalDisplay::present() {
    if (!active_) return;
    if (LINES < kVisibleRows || COLS < kColumns) {
        paintNotice();
        return;
    }
    if (palette() != shownPalette_) repaintAll_ = true;
    for (int row = 1; row <= kVisibleRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const int at = (row - 1) * kRowBytes + (column - 1) * 2;
            if (!repaintAll_ && shown_[at] == memory()[at] && shown_[at + 1] == memory()[at + 1])
                continue;
            // The bottom-right cell is written too: ncurses inserts it without scrolling.
            paintCell(row, column);
        }
    }
    std::memcpy(shown_.data(), memory().data(), kVisibleRows * kRowBytes);
    shownPalette_ = palette();
    repaintAll_ = false;
    switch (cursorShape()) {
        case CursorShape::kHidden: curs_set(0); break;
        case CursorShape::kBlock: curs_set(2); break;
        case CursorShape::kNormal: curs_set(1); break;
    }
    move(std::clamp(cursorRow(), 1, kVisibleRows) - 1, std::clamp(cursorColumn(), 1, kColumns) - 1);
    refresh();
}

void TerminalKeyboard::start() {
    display_.setTextMode();
    // Backspace is the erase byte the terminal was set up with (raw() keeps c_cc); terminfo's
    // kbs only speaks when the tty has none.
    std::uint8_t erase = 0x7F;
    termios modes{};
    if (::tcgetattr(STDIN_FILENO, &modes) == 0 && modes.c_cc[VERASE] != _POSIX_VDISABLE) {
        erase = modes.c_cc[VERASE];
    } else if (char* kbs = tigetstr("kbs");
               kbs != nullptr && kbs != reinterpret_cast<char*>(-1) && std::strlen(kbs) == 1) {
        erase = static_cast<std::uint8_t>(kbs[0]);
    }
    decoder_ = std::make_unique<KeyDecoder>(erase);
    for (std::size_t i = 0; i < kTerminfoKeyCount; ++i) {
        char* value = tigetstr(kTerminfoKeys[i].capability);
        if (value != nullptr && value != reinterpret_cast<char*>(-1))
            decoder_->addSequence(value, kTerminfoKeys[i].key);
    }
    if (const auto delay = environment_.get("ESCDELAY")) {
        char* end = nullptr;
        const long ms = std::strtol(delay->c_str(), &end, 10);
        if (end != delay->c_str() && ms >= 0 && ms <= 10000) escapeDelay_ = std::chrono::milliseconds(ms);
    }
}

void TerminalKeyboard::readTerminal() {
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) throw TerminalGone();
    if (n > 0) decoder_->feed(std::string_view(buffer, static_cast<std::size_t>(n)));
}

bool TerminalKeyboard::wait(std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    if (!decoder_) start();
    const auto deadline = Clock::now() + timeout;
    auto lastByte = Clock::now();
    while (!decoder_->hasOutput()) {
        const auto now = Clock::now();
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (decoder_->pending()) {
            const auto escapeLeft = std::chrono::duration_cast<std::chrono::milliseconds>(
                lastByte + escapeDelay_ - now);
            if (escapeLeft.count() <= 0) {
                decoder_->flush();
                continue;
            }
            left = std::min(left, escapeLeft);
        } else if (left.count() <= 0) {
            return false;
        }
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready < 0 && errno != EINTR) throw TerminalGone();
        if (ready > 0 && (fds[1].revents & POLLIN)) {
            unsigned char number = 0;
            while (::read(signalPipe[0], &number, 1) == 1) {
                if (number == SIGWINCH) display_.resized();
                else throw Interrupted(number);
            }
        }
        if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            if (!(fds[0].revents & POLLIN)) throw TerminalGone();
            readTerminal();
            lastByte = Clock::now();
        }
    }
    return true;
}

std::uint8_t TerminalKeyboard::read() {
    while (!decoder_ || !decoder_->hasOutput()) wait(std::chrono::hours(24));
    return decoder_->take();
}

void TerminalConsole::write(std::string_view text) {
    if (display_.active()) {
        video_.write(text, [this] { display_.beep(); });
        return;
    }
    // Before the terminal is taken over the console is plain standard output.
    std::string out;
    for (char c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b == '\a' || b == '\r' || b == '\n') out += c;
        else cp437::appendUtf8(out, cp437::toUnicode(b));
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

Terminal::Terminal() : files(DriveMap::fromEnvironment(environment)) {}

}  // namespace platform
