#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>  // setupterm, tigetstr and friends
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

// NO_COLOR asks for no colour at all; so does VGA=BW, whose screens are bright white on black
// throughout: the terminal's own colours show them best, bright as bold.
bool noColourWanted(const Environment& environment) {
    const auto noColour = environment.get("NO_COLOR");
    const auto vga = environment.get("VGA");
    return (noColour && !noColour->empty()) ||
           (vga && (vga->starts_with("BW") || vga->starts_with("bw")));
}

constexpr const char* kTooSmall = "Tolvane needs a terminal of at least 80 x 25.";

}  // namespace

TerminalDisplay::~TerminalDisplay() {
    restore();
}

int TerminalDisplay::videoType() {
    if (!active_) setTextMode();
    return colour_ ? kVideoColour : kVideoMonochrome;
}

namespace {

std::string capability(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
    return value;
}

std::string withParameters(const std::string& format, long a, long b = 0) {
    if (format.empty()) return "";
    char* out = tiparm(format.c_str(), a, b);
    return out ? out : "";
}

}  // namespace

void TerminalDisplay::setTextMode() {
    if (active_) return;
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) throw NotATerminal();
    ensureUtf8Locale();
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) throw NotATerminal();
    installSignalHandlers();
    ::tcgetattr(STDIN_FILENO, &saved_);
    termios raw = saved_;
    raw.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    active_ = true;

    const int colours = tigetnum("colors");
    const std::string setaf = capability("setaf"), setab = capability("setab");
    colour_ = colours >= 8 && !setaf.empty() && !setab.empty() && !noColourWanted(environment_);
    const colour::Depth depth = !colour_         ? colour::Depth::kMonochrome
                                : colours >= 256 ? colour::Depth::k256
                                : colours >= 16  ? colour::Depth::k16
                                                 : colour::Depth::k8;
    TerminalStrings strings = xtermStrings();
    const std::string cup = capability("cup");
    if (!cup.empty())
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
    strings.blockCursor = capability("cvvis");
    take(strings.clear, "clear");
    strings.lastCellScrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    take(bell_, "bel");
    writer_ = std::make_unique<FrameWriter>(strings, depth);

    // The alternate screen, keypad transmit mode, and xterm's Alt as an ESC prefix (its old
    // setting saved, to be restored on the way out).
    enter_ = capability("smcup") + capability("smkx") + "\x1b[?1036s\x1b[?1036h";
    leave_ = strings.normal + strings.showCursor + capability("rmkx") + "\x1b[?1036r" +
             capability("rmcup");
    send(enter_);
    readSize();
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
}

bool TerminalDisplay::hasTextScreen() {
    if (!active_) setTextMode();
    return largeEnough();
}

void TerminalDisplay::send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) throw TerminalGone();
        done += static_cast<std::size_t>(n);
    }
}

void TerminalDisplay::restore() {
    if (!active_) return;
    active_ = false;
    try {
        send(leave_);
    } catch (const TerminalGone&) {
    }
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
}

void TerminalDisplay::beep() {
    if (active_) send(bell_);
}

void TerminalDisplay::resized() {
    if (!active_) return;
    readSize();
    writer_->invalidate();
    present();
}

void TerminalDisplay::paintNotice() {
    if (noticeShown_) return;
    send(capability("sgr0") + capability("clear") + kTooSmall + capability("civis"));
    noticeShown_ = true;
    writer_->invalidate();
}

void TerminalDisplay::present() {
    if (!active_) return;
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
        if (end != delay->c_str() && ms >= 0 && ms <= 10000)
            escapeDelay_ = std::chrono::milliseconds(ms);
    }
}

void TerminalKeyboard::readTerminal() {
    char buffer[4096];  // a paste or a burst of keys comes in at once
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
                if (number == SIGWINCH)
                    display_.resized();
                else
                    throw Interrupted(number);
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
        if (b == '\a' || b == '\r' || b == '\n')
            out += c;
        else
            cp437::appendUtf8(out, cp437::toUnicode(b));
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

Terminal::Terminal() : files(DriveMap::fromEnvironment(environment)) {}

}  // namespace platform
