#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>  // terminfo: setupterm, tigetstr, tiparm (libtinfo)
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/descriptor.h"
#include "platform/text_encoding.h"
#include "platform/utf8.h"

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

void catchSignal(int number) {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
}

void installSignalHandlers() {
    if (signalPipe[0] >= 0) return;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    // Every signal whose default would end the program with the terminal still raw is caught:
    // the program gives the terminal back first, then ends as the signal would have ended it.
    for (int number : {SIGWINCH, SIGTERM, SIGINT, SIGHUP, SIGTSTP, SIGCONT, SIGQUIT, SIGPIPE,
                       SIGUSR1, SIGUSR2, SIGALRM})
        catchSignal(number);
}

// The locale's codeset decides how characters reach the terminal. A UTF-8 locale speaks UTF-8;
// so does the C/POSIX locale, which says nothing of the terminal. Any other (an 8-bit codeset
// such as ISO-8859-1) is the terminal's own and is spoken through iconv.
std::string chooseCodeset() {
    std::setlocale(LC_ALL, "");
    const std::string codeset = nl_langinfo(CODESET);
    if (speaksUtf8(codeset)) {
        if (codeset != "UTF-8") std::setlocale(LC_ALL, "C.UTF-8");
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

// The signals whose default action ends the program (of those the program catches).
bool terminates(int number) {
    return number != SIGWINCH && number != SIGTSTP && number != SIGCONT;
}

// Whether the program is the terminal's foreground (or the terminal cannot tell): only then
// may it write to the terminal or set its modes without being stopped for it.
bool inForeground() {
    const pid_t foreground = ::tcgetpgrp(STDOUT_FILENO);
    return foreground < 0 || foreground == ::getpgrp();
}

// Keys that leave the program while the notice shows: what leaves the menu, and q.
bool leavesUnderNotice(std::uint8_t key) {
    return key == 'x' || key == 'X' || key == 'q' || key == 'Q' || key == 27;
}
constexpr const char* kSetTerm =
    "set TERM to your terminal's type (for example xterm-256color, tmux-256color or linux)";

// Terminfo delays ("$<5>") are for real serial terminals, which waited for the slow ones to
// finish; every terminal a user has today needs none, and printed they show as text.
std::string withoutDelays(std::string text) {
    for (std::size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
        const std::size_t end = text.find('>', at);
        if (end == std::string::npos) break;
        const bool delay = std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at + 2),
                                       text.begin() + static_cast<std::ptrdiff_t>(end), [](char c) {
                                           return std::isdigit(static_cast<unsigned char>(c)) ||
                                                  c == '.' || c == '*' || c == '/';
                                       });
        if (delay)
            text.erase(at, end + 1 - at);
        else
            at += 2;
    }
    return text;
}

std::string capability(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
    return withoutDelays(value);
}

std::string withParameters(const std::string& format, long a, long b = 0) {
    if (format.empty()) return "";
    char* out = tiparm(format.c_str(), a, b);
    return out ? withoutDelays(out) : "";
}

// Whether tmux is the terminal directly outside: its own TERM, or a screen TERM in tmux that
// is not GNU screen's (inside screen within tmux, a wrapped request would show as text).
bool tmuxOutside(const Environment& environment) {
    const std::string term = environment.get("TERM").value_or("");
    const bool inTmux = !environment.get("TMUX").value_or("").empty();
    const bool inScreen = !environment.get("STY").value_or("").empty();
    return term.starts_with("tmux") || (term.starts_with("screen") && inTmux && !inScreen);
}

// Inside tmux, the request that xterm send Alt as an ESC prefix only reaches xterm wrapped
// for passing through (tmux 3.3 and later, with allow-passthrough on); elsewhere it is dropped.
std::string throughTmux(const Environment& environment, const std::string& request) {
    if (!tmuxOutside(environment)) return "";
    std::string doubled;
    for (char c : request) doubled += c == '\x1b' ? std::string("\x1b\x1b") : std::string(1, c);
    return "\x1bPtmux;" + doubled + "\x1b\\";
}

}  // namespace

TerminalDisplay::~TerminalDisplay() {
    restore();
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
    int error = 0;
    constexpr int kSetuptermOk = 0;  // curses' OK, which term.h alone does not define
    if (setupterm(nullptr, STDOUT_FILENO, &error) != kSetuptermOk)
        throw UnsupportedTerminal("no terminfo entry describes TERM=" + *term + ": " + kSetTerm);
    const std::string cup = capability("cup");
    if (cup.empty() || tigetflag("hc") > 0)
        throw UnsupportedTerminal(
            "TERM=" + *term +
            " cannot move the cursor, which a full-screen program needs: " + kSetTerm);
    installSignalHandlers();
    ::tcgetattr(STDIN_FILENO, &saved_);
    raw_ = saved_;
    raw_.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw_.c_cflag |= CS8;
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;

    const int colours = tigetnum("colors");
    const std::string setaf = capability("setaf"), setab = capability("setab");
    colour_ = colours >= 8 && !setaf.empty() && !setab.empty() && !noColourWanted(environment_);
    const colour::Depth depth = !colour_         ? colour::Depth::kMonochrome
                                : colours >= 256 ? colour::Depth::k256
                                : colours >= 16  ? colour::Depth::k16
                                                 : colour::Depth::k8;
    TerminalStrings strings = xtermStrings();
    strings.moveTo = [cup](int row, int column) { return withParameters(cup, row, column); };
    if (colour_) {
        strings.foreground = [setaf](int c) { return withParameters(setaf, c); };
        strings.background = [setab](int c) { return withParameters(setab, c); };
    }
    auto take = [](std::string& into, const char* name) {
        if (std::string value = capability(name); !value.empty()) into = value;
    };
    take(strings.normal, "sgr0");
    take(strings.bold, "bold");
    take(strings.blink, "blink");
    take(strings.reverse, "rev");
    take(strings.hideCursor, "civis");
    take(strings.showCursor, "cnorm");
    strings.veryVisible = capability("cvvis");
    if (const std::string ss = capability("Ss"); !ss.empty()) {
        strings.cursorStyle = [ss](int shape) { return withParameters(ss, shape); };
        strings.resetCursorStyle = capability("Se");
    }
    take(strings.clear, "clear");
    strings.lastCellScrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    if (codeset != "UTF-8") {
        const LineDrawing acs{capability("acsc"), capability("smacs"), capability("rmacs")};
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
    enter_ = altAsEscape + throughTmux(environment_, altAsEscape) + capability("smcup") +
             capability("smkx");
    // Where the cursor's shape can be changed, ask which one the user has (DECRQSS), to give
    // it back on leaving; the answer comes in with the keys whenever it comes.
    if (strings.cursorStyle) enter_ += "\x1bP$q q\x1b\\";
    // Leaving clears the screen and puts the cursor home first: a terminal without an
    // alternate screen (vt100, GNU screen with altscreen off) then shows the prompt at the
    // top of a clear screen, not over the menu.
    leaveHead_ = strings.normal + strings.clear;
    leaveTail_ = capability("rmkx") + capability("rmcup") + altRestored +
                 throughTmux(environment_, altRestored);
    active_ = true;
    this->take();
    readSize();
}

void TerminalDisplay::take() {
    if (!taken_) send(enter_);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw_);
    taken_ = true;
}

void TerminalDisplay::giveBack() {
    if (!taken_) return;
    taken_ = false;
    // In the background the program would be stopped for writing, and never end.
    if (!inForeground()) return;
    try {
        send(leaveHead_ + writer_->releaseCursor() + leaveTail_);
    } catch (const TerminalGone&) {
    }
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
}

void TerminalDisplay::suspend() {
    if (!active_) return;
    giveBack();
    // Stopped as the shell would stop a program without a handler; the handler comes back
    // once the program runs again.
    ::signal(SIGTSTP, SIG_DFL);
    ::raise(SIGTSTP);
    catchSignal(SIGTSTP);
    continued();
}

void TerminalDisplay::userCursorStyleIs(int style) {
    if (writer_) writer_->setUserCursorStyle(style);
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
        rows_ = std::max(tigetnum("lines"), 0);
        columns_ = std::max(tigetnum("cols"), 0);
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
        unsigned char number = 0;
        while (::read(signalPipe[0], &number, 1) == 1)
            if (terminates(number)) throw Interrupted(number);
        ::raise(SIGTTOU);
    }
}

void TerminalDisplay::send(const std::string& bytes) {
    awaitForeground();
    if (!writeAll(STDOUT_FILENO,
                  std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())))
        throw TerminalGone();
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
    send(capability("sgr0") + capability("clear") + wrapped(text, columns_) + capability("civis"));
    noticeShown_ = true;
    writer_->invalidate();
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

void TerminalKeyboard::start() {
    display_.setTextMode();
    // Backspace is the erase byte the terminal was set up with (raw() keeps c_cc); terminfo's
    // kbs only speaks when the tty has none.
    std::uint8_t erase = 0x7F;
    termios modes{};
    const bool known = ::tcgetattr(STDIN_FILENO, &modes) == 0;
    if (!known) modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    if (known && modes.c_cc[VERASE] != _POSIX_VDISABLE) {
        erase = modes.c_cc[VERASE];
    } else if (char* kbs = tigetstr("kbs");
               kbs != nullptr && kbs != reinterpret_cast<char*>(-1) && std::strlen(kbs) == 1) {
        erase = static_cast<std::uint8_t>(kbs[0]);
    }
    decoder_ = std::make_unique<KeyDecoder>(erase);
    for (const keys::TerminfoKey& key : keys::terminfoKeys()) {
        char* value = tigetstr(key.capability.c_str());
        if (value != nullptr && value != reinterpret_cast<char*>(-1))
            decoder_->addSequence(value, key.key);
    }
    // rxvt's Shift-F1..F10 use the codes xterm gives F11..F20.
    if (const auto term = environment_.get("TERM"); term && term->starts_with("rxvt"))
        decoder_->useRxvtFunctionKeys();
    if (display_.typedBytes()) decoder_->useEightBitCodeset(*display_.typedBytes());
    // The key that suspends a program (Ctrl-Z), when the terminal has one: raw input turns it
    // into a byte, so the program stops itself as the terminal would have stopped it.
    if (modes.c_cc[VSUSP] != _POSIX_VDISABLE) suspendByte_ = modes.c_cc[VSUSP];
    // The interrupt key (Ctrl-C) ends the program as SIGINT would: raw input makes it a byte,
    // and in a terminal it is how a user stops a program, never a character to type.
    if (known && modes.c_cc[VINTR] != _POSIX_VDISABLE) interruptByte_ = modes.c_cc[VINTR];
    if (const auto delay = environment_.get("ESCDELAY")) {
        char* end = nullptr;
        const long ms = std::strtol(delay->c_str(), &end, 10);
        if (end != delay->c_str() && ms >= 0 && ms <= 10000)
            escapeDelay_ = std::chrono::milliseconds(ms);
    }
}

void TerminalKeyboard::readTerminal() {
    char buffer[4096];  // a paste or a burst of keys comes in at once
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) throw TerminalGone();
    if (n <= 0) return;
    std::string_view bytes(buffer, static_cast<std::size_t>(n));
    if (const auto at = bytes.find(static_cast<char>(interruptByte_)); at != std::string_view::npos)
        throw Interrupted(SIGINT);  // what was typed before it does not matter any more
    // The suspend key stops the program where it stands among the keys: those before it are
    // taken first, those after it once the program runs again.
    while (suspendByte_) {
        const auto at = bytes.find(static_cast<char>(*suspendByte_));
        if (at == std::string_view::npos) break;
        decoder_->feed(bytes.substr(0, at));
        bytes.remove_prefix(at + 1);
        display_.suspend();
    }
    decoder_->feed(bytes);
    if (const auto style = decoder_->cursorStyleReport()) display_.userCursorStyleIs(*style);
}

void TerminalKeyboard::handleSignal(int number) {
    switch (number) {
        case SIGWINCH:
            display_.resized();
            return;
        case SIGTSTP:
            display_.suspend();
            return;
        case SIGCONT:
            display_.continued();
            return;
        default:
            throw Interrupted(number);
    }
}

bool TerminalKeyboard::wait(std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    if (!decoder_) start();
    const auto deadline = Clock::now() + timeout;
    auto lastByte = Clock::now();
    for (;;) {
        // Keys typed while the notice hides the screen are not acted on: nothing may happen
        // that the user cannot see. Only leaving is: x, q or Escape ends the program.
        while (decoder_->hasOutput() && !display_.showsScreen()) {
            const std::uint8_t key = decoder_->take();
            if (key == 0 && decoder_->hasOutput()) {
                decoder_->take();  // an extended key's scan code
                continue;
            }
            if (leavesUnderNotice(key)) throw LeftUnseen();
        }
        if (decoder_->hasOutput()) break;
        const auto now = Clock::now();
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (decoder_->pending()) {
            constexpr std::chrono::milliseconds kAnswerDelay{500};
            const auto delay =
                decoder_->pendingAnswer() ? std::max(escapeDelay_, kAnswerDelay) : escapeDelay_;
            const auto escapeLeft =
                std::chrono::duration_cast<std::chrono::milliseconds>(lastByte + delay - now);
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
            while (::read(signalPipe[0], &number, 1) == 1) handleSignal(number);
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
        // Bell, CR and LF stay controls; every other byte, even 0x1B, goes through the table.
        if (b == '\a' || b == '\r' || b == '\n')
            out += c;
        else
            utf8::append(out, cp437::toUnicode(b));
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

Terminal::Terminal() : files(DriveMap::fromEnvironment(environment)) {}

}  // namespace platform
