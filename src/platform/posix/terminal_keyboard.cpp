// The terminal as the program's keyboard: raw bytes decoded into DOS keys, the signals that
// arrive while it waits, and the escape delay that tells Escape from a key's sequence.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/posix/terminal.h"
#include "platform/posix/terminal_signals.h"
#include "platform/posix/terminfo.h"

namespace platform {
namespace {

// Keys that leave the program while the notice shows: what leaves the menu, and q.
bool leavesUnderNotice(std::uint8_t key) {
    return key == 'x' || key == 'X' || key == 'q' || key == 'Q' || key == 27;
}

}  // namespace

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
    } else if (const std::string kbs = terminfo::string("kbs"); kbs.size() == 1) {
        erase = static_cast<std::uint8_t>(kbs[0]);
    }
    decoder_ = std::make_unique<KeyDecoder>(erase);
    for (const keys::TerminfoKey& key : keys::terminfoKeys()) {
        if (std::string value = terminfo::string(key.name()); !value.empty())
            decoder_->addSequence(std::move(value), key.key);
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
    using Steady = std::chrono::steady_clock;
    if (!decoder_) start();
    const auto deadline = Steady::now() + timeout;
    auto lastByte = Steady::now();
    for (;;) {
        // Keys typed while the notice hides the screen are not acted on: nothing may happen
        // that the user cannot see. Only leaving is (x, q or Escape ends the program), and r,
        // which asks the terminal for the size the screen needs.
        while (decoder_->hasOutput() && !display_.showsScreen()) {
            const std::uint8_t key = decoder_->take();
            if (key == 0 && decoder_->hasOutput()) {
                decoder_->take();  // an extended key's scan code
                continue;
            }
            if (leavesUnderNotice(key)) throw LeftUnseen();
            if (key == 'r' || key == 'R') display_.askForSize();
        }
        if (decoder_->hasOutput()) break;
        const auto now = Steady::now();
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
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal_signals::descriptor(), POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready < 0 && errno != EINTR) throw TerminalGone();
        if (ready > 0 && (fds[1].revents & POLLIN)) {
            while (const auto number = terminal_signals::take()) handleSignal(*number);
        }
        if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            if (!(fds[0].revents & POLLIN)) throw TerminalGone();
            readTerminal();
            lastByte = Steady::now();
        }
    }
    return true;
}

std::uint8_t TerminalKeyboard::read() {
    while (!decoder_ || !decoder_->hasOutput()) wait(std::chrono::hours(24));
    return decoder_->take();
}

}  // namespace platform
