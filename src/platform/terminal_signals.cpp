#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace platform::terminal_signals {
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

}  // namespace

void install() {
    if (signalPipe[0] >= 0) return;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    // Every signal whose default would end the program with the terminal still raw is caught:
    // the program gives the terminal back first, then ends as the signal would have ended it.
    for (int number : {SIGWINCH, SIGTERM, SIGINT, SIGHUP, SIGTSTP, SIGCONT, SIGQUIT, SIGPIPE,
                       SIGUSR1, SIGUSR2, SIGALRM})
        catchSignal(number);
}

void catchAgain(int number) {
    catchSignal(number);
}

int descriptor() {
    return signalPipe[0];
}

std::optional<int> take() {
    unsigned char number = 0;
    if (signalPipe[0] < 0 || ::read(signalPipe[0], &number, 1) != 1) return std::nullopt;
    return number;
}

bool terminates(int number) {
    return number != SIGWINCH && number != SIGTSTP && number != SIGCONT;
}

}  // namespace platform::terminal_signals
