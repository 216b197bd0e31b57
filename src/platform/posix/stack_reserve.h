// The stack the program needs, made part of its address space at the start: under a limit on
// the address space (ulimit -v) a stack that cannot grow ends the program with SIGSEGV at
// whatever call goes deepest, where nothing can give the terminal back or say why.
#pragma once

#include <cstddef>

namespace platform {

// Grows the stack by `bytes` now, once: true when it could, false when the address space has
// no room for it (the program should then end, saying it is out of memory).
bool reserveStack(std::size_t bytes);

}  // namespace platform
