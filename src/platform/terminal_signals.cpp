#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace platform::terminal_signals {
namespace {

// Signals reach the key wait through a pipe, so no signal is lost between a check and poll().
int signalPipe[2] = {-1, -1};

// The signals that need the program's own doing (a repaint, a stop), not an end.
constexpr int kHandled[] = {SIGWINCH, SIGTSTP, SIGCONT};

// Every catchable signal whose default action ends the program (signal(7): Term and Core),
// but for the faults below; the real-time signals are added as the system numbers them.
constexpr int kEnding[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGPIPE, SIGALRM,
                           SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,
#ifdef SIGSTKFLT
                           SIGSTKFLT,
#endif
#ifdef SIGLOST
                           SIGLOST,
#endif
};

// The signals a fault of the program itself raises (or that may come while it cannot go on):
// the program cannot be trusted to reach the key wait, so the handler gives the terminal back
// itself, with async-signal-safe calls only, and ends the program as the signal would.
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// The leaving bytes and the terminal's modes, for the fault handler.
constexpr std::size_t kRestoreBytes = 512;
char restoreBytes[kRestoreBytes];
std::size_t restoreLength = 0;
termios restoreModes{};
volatile sig_atomic_t restoreArmed = 0;

extern "C" void onSignal(int number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

extern "C" void onFault(int number) {
    if (restoreArmed) {
        restoreArmed = 0;
        for (std::size_t done = 0; done < restoreLength;) {
            const ssize_t n = ::write(STDOUT_FILENO, restoreBytes + done, restoreLength - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            } else if (n < 0 && errno != EINTR) {
                break;
            }
        }
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &restoreModes);
    }
    // The handler was reset to the default on entry (SA_RESETHAND) and the signal is not
    // blocked in it (SA_NODEFER): raising it again ends the program, with its core dump, as if
    // it had never been caught. A fault of the instruction itself would also come back on
    // return; a sent one would not.
    ::raise(number);
}

void catchSignal(int number) {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
}

void catchFault(int number) {
    struct sigaction action {};
    action.sa_handler = onFault;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(number, &action, nullptr);
}

bool isHandled(int number) {
    return std::find(std::begin(kHandled), std::end(kHandled), number) != std::end(kHandled);
}

}  // namespace

void install() {
    if (signalPipe[0] >= 0) return;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    // Every signal whose default would end the program with the terminal still raw is caught:
    // the program gives the terminal back first, then ends as the signal would have ended it.
    for (int number : kHandled) catchSignal(number);
    for (int number : kEnding) catchSignal(number);
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) catchSignal(number);
    for (int number : kFaults) catchFault(number);
    ::signal(SIGXFSZ, SIG_IGN);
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
    return !isHandled(number);
}

void keepRestore(std::string_view bytes, const termios& modes) {
    restoreArmed = 0;
    restoreLength = std::min(bytes.size(), kRestoreBytes);
    std::copy_n(bytes.begin(), restoreLength, restoreBytes);
    restoreModes = modes;
    restoreArmed = 1;
}

void dropRestore() {
    restoreArmed = 0;
}

}  // namespace platform::terminal_signals
