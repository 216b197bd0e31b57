#include "platform/posix/stack_reserve.h"

#include <alloca.h>
#include <setjmp.h>
#include <signal.h>

#include <array>

namespace platform {
namespace {

// Where the probe goes back to when the stack cannot grow, and the stack its handler runs on
// (the program's own has no room then).
sigjmp_buf probeFailed;
alignas(16) std::array<char, 64 * 1024> faultStack;

extern "C" void onProbeFault(int) {
    siglongjmp(probeFailed, 1);
}

// Touches every page of `bytes` below the caller's frame, the deepest last: the kernel grows
// the stack to cover them, and it does not shrink again.
[[gnu::noinline]] void touchStack(std::size_t bytes) {
    constexpr std::size_t kPage = 4096;
    auto* const block = static_cast<volatile char*>(alloca(bytes));
    for (std::size_t at = bytes; at >= kPage; at -= kPage) block[at - kPage] = 0;
}

}  // namespace

bool reserveStack(std::size_t bytes) {
    stack_t alternate{}, before{};
    alternate.ss_sp = faultStack.data();
    alternate.ss_size = faultStack.size();
    struct sigaction probe {
    }, previous{};
    probe.sa_handler = onProbeFault;
    sigemptyset(&probe.sa_mask);
    probe.sa_flags = SA_ONSTACK;
    if (::sigaltstack(&alternate, &before) != 0) return true;  // then the stack is left to grow
    ::sigaction(SIGSEGV, &probe, &previous);
    bool grown = true;
    if (sigsetjmp(probeFailed, 1) == 0) {
        touchStack(bytes);
    } else {
        grown = false;
    }
    ::sigaction(SIGSEGV, &previous, nullptr);
    ::sigaltstack(&before, nullptr);
    return grown;
}

}  // namespace platform
