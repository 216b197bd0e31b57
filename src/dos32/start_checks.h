// What TLV.EXE needs of the machine before it runs, and what it says when it is missing.
// The checks themselves read the machine (start.S, start32.cpp); the decision is this pure
// function, built for the host's tests too.
#pragma once

#include <cstdint>

namespace dos32 {

struct StartFacts {
    bool cpu386 = true;        // a 386 or later
    bool virtual8086 = false;  // PE already set: EMM386, a Windows DOS box
    int dosMajor = 5, dosMinor = 0;
    std::uint32_t paragraphsFree = 0;    // the program's memory block, beyond what it has used
    std::uint32_t paragraphsNeeded = 0;  // for its heap
};

struct StartVerdict {
    const char* message = nullptr;  // nullptr: the program may run
    int status = 0;
};

// The first check that fails decides, in the order the machine is looked at.
StartVerdict checkStart(const StartFacts& facts);

// The refusals' texts, ending in "$" for DOS's print call (the two the start prints before
// any 386 code runs are read from there).
extern "C" const char dos32_message_needs_386[];
extern "C" const char dos32_message_virtual_8086[];
extern "C" const char dos32_message_old_dos[];
extern "C" const char dos32_message_no_memory[];

// DOS's "insufficient memory", the status of a failed allocation.
constexpr int kStatusNoMemory = 8;

}  // namespace dos32
