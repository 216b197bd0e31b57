/*
 * Sends console text to the video console while the display is active, otherwise to standard
 * output as UTF-8. It also puts the platform's parts together round the caller's environment, held
 * by reference, which must outlive them.
 */
#include "platform/posix/terminal.h"

#include <cstdio>
#include <utility>

#include "platform/cp437.h"
#include "platform/posix/terminal_signals.h"
#include "platform/utf8.h"

namespace platform {

void TerminalConsole::write(std::string_view text) {
    if (display_.active()) {
        video_.write(text, [this] { display_.beep(); });
        return;
    }
    // Before the terminal is taken over the console is plain standard output.
    std::string out;
    for (char c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        // These three keep their control meaning; other bytes become characters, 0x1B too, so text
        // cannot start an escape sequence.
        if (b == '\a' || b == '\r' || b == '\n')
            out += c;
        else
            utf8::append(out, cp437::toUnicode(b));
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

void endAsSignal(int number) {
    terminal_signals::actAsDefault(number);
}

Terminal::Terminal(Environment& startEnvironment, DriveMap drives)
    : environment(startEnvironment), files(std::move(drives)) {}

}  // namespace platform
