#include "platform/posix/terminal_signals.h"

#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>

namespace platform::terminal_signals {
namespace {

// The caught signals are blocked and read from a signal descriptor in the key wait, so none is
// lost between a check and poll(), and catching all of them is two system calls at start, not
// one for each of some fifty signals. Their actions stay the default ones, which is what
// actAsDefault() relies on.
int signalDescriptor = -1;
sigset_t caught;

// The two real-time signals below SIGRTMIN that glibc keeps for itself (32 for thread
// cancellation, 33 for setuid across threads): its sigaddset and sigprocmask refuse them, yet
// anyone may send them, and their default ends the program. tlv has one thread and neither
// cancels one nor changes its ids, so glibc never needs them here: they are blocked and read
// from the signal descriptor like the others, through the kernel's own calls and its own
// signal set (a bit for each signal, 1 to 64), which glibc does not filter. Nothing is
// installed as their handler, so no signal return trampoline of the program's own is needed.
using KernelSet = std::uint64_t;
#if __SIGRTMAX > 64
#error "this system's signals do not fit the kernel signal set of 64 bits"
#endif
constexpr int kLibraryFirst = __SIGRTMIN;  // the kernel's first real-time signal, 32

bool libraryOwn(int number) {
    return number >= kLibraryFirst && number < SIGRTMIN;
}
constexpr KernelSet bitOf(int number) {
    return KernelSet{1} << (number - 1);
}
KernelSet kernelSetOf(const sigset_t& set) {
    KernelSet bits = 0;
    for (int number = 1; number <= __SIGRTMAX; ++number)
        if (sigismember(&set, number) == 1) bits |= bitOf(number);
    return bits;
}
void kernelMask(int how, KernelSet bits) {
    ::syscall(SYS_rt_sigprocmask, how, &bits, nullptr, sizeof bits);
}
// The default action, set through the kernel's call: a program can be started with these two
// ignored (glibc's posix_spawn leaves them so in the programs it starts, GNU make's among them),
// and like a hangup under nohup the signal was caught all the same and now does what it was
// sent to do. The default needs no handler, hence no signal return of the program's own; the
// kernel's record of an action is laid out so (handler, flags, restorer, mask) where it is
// known to be, and elsewhere the action is left as the program found it.
void kernelDefault(int number) {
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__) || defined(__arm__)
    struct {
        void (*handler)(int);
        unsigned long flags;
        void (*restorer)();
        KernelSet mask;
    } action{SIG_DFL, 0, nullptr, 0};
    ::syscall(SYS_rt_sigaction, number, &action, nullptr, sizeof action.mask);
#else
    (void)number;
#endif
}

// The signals that need the program's own doing (a repaint, a stop), not an end.
constexpr int kHandled[] = {SIGWINCH, SIGTSTP, SIGCONT};

// Every catchable signal whose default action ends the program (signal(7): Term and Core),
// but for the faults below; the real-time signals are added as the system numbers them.
constexpr int kEnding[] = {
    SIGHUP,    SIGINT,  SIGQUIT,   SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM,
    SIGTERM,   SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,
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

void writeAll(int fd, const char* bytes, std::size_t length) {
    for (std::size_t done = 0; done < length;) {
        const ssize_t n = ::write(fd, bytes + done, length - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            break;
        }
    }
}

void giveBack() {
    if (!restoreArmed) return;
    restoreArmed = 0;
    writeAll(STDOUT_FILENO, restoreBytes, restoreLength);
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &restoreModes);
}

extern "C" void onFault(int number) {
    giveBack();
    // The handler was reset to the default on entry (SA_RESETHAND) and the signal is not
    // blocked in it (SA_NODEFER): raising it again ends the program, with its core dump, as if
    // it had never been caught. A fault of the instruction itself would also come back on
    // return; a sent one would not.
    ::raise(number);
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
    if (signalDescriptor >= 0) return;
    // Every signal whose default would end the program with the terminal still raw is caught:
    // the program gives the terminal back first, then ends as the signal would have ended it.
    sigemptyset(&caught);
    for (int number : kHandled) sigaddset(&caught, number);
    for (int number : kEnding) sigaddset(&caught, number);
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) sigaddset(&caught, number);
    KernelSet all = kernelSetOf(caught);
    for (int number = kLibraryFirst; number < SIGRTMIN; ++number) all |= bitOf(number);
    signalDescriptor = static_cast<int>(
        ::syscall(SYS_signalfd4, -1, &all, sizeof all, SFD_CLOEXEC | SFD_NONBLOCK));
    if (signalDescriptor < 0) return;
    kernelMask(SIG_BLOCK, all);
    for (int number : kFaults) catchFault(number);
    ::signal(SIGXFSZ, SIG_IGN);
}

void actAsDefault(int number) {
    if (libraryOwn(number)) {
        // Through the kernel's calls, which glibc's refuse for these: sent to this thread while
        // blocked, it waits; let through, it ends the program.
        kernelDefault(number);
        ::syscall(SYS_tgkill, ::getpid(), ::syscall(SYS_gettid), number);
        kernelMask(SIG_UNBLOCK, bitOf(number));
        if (signalDescriptor >= 0) kernelMask(SIG_BLOCK, bitOf(number));
        return;
    }
    // The default even for a signal the program was started with ignored (nohup's hangup): it
    // was caught all the same, and now does what it was sent to do. Sent while blocked, the
    // signal waits; let through alone, it takes that action at once: a stop returns here when
    // the program is continued, an end does not return.
    ::signal(number, SIG_DFL);
    ::raise(number);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, number);
    ::sigprocmask(SIG_UNBLOCK, &one, nullptr);
    if (signalDescriptor >= 0 && sigismember(&caught, number) == 1)
        ::sigprocmask(SIG_BLOCK, &one, nullptr);
}

int descriptor() {
    return signalDescriptor;
}

std::optional<int> take() {
    signalfd_siginfo info{};
    if (signalDescriptor < 0 || ::read(signalDescriptor, &info, sizeof info) != sizeof info)
        return std::nullopt;
    return static_cast<int>(info.ssi_signo);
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

void endWithLine(std::string_view line, int status) {
    giveBack();
    writeAll(STDERR_FILENO, line.data(), line.size());
    ::_exit(status);
}

}  // namespace platform::terminal_signals
