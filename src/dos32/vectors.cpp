/*
 * Swaps three interrupt vectors and DOS's BREAK flag for the program's own settings, and later
 * restores them, through real-mode calls to interrupt 21h. One table pairs each vector with its
 * handler and its saved address, and the taken flag keeps the two entry points in step: a second
 * take would otherwise save the program's own handlers as the old ones.
 */
#include "dos32/vectors.h"

#include <array>
#include <cstdint>

#include "dos32/real_mode.h"

extern "C" {
// The real-mode handlers (start.S).
extern char dos32_break_handler[];
extern char dos32_critical_error_handler[];
}

namespace dos32 {
namespace {

struct Held {
    std::uint8_t vector;
    char* handler;
    FarAddress saved;
};
std::array<Held, 3> held = {{{0x1B, dos32_break_handler, {}},
                             {0x23, dos32_break_handler, {}},
                             {0x24, dos32_critical_error_handler, {}}}};
bool taken = false;
std::uint8_t savedBreak = 0;

void setVector(std::uint8_t vector, FarAddress handler) {
    RealModeRegisters r;
    r.eax = 0x2500u | vector;
    r.ds = handler.segment;
    r.edx = handler.offset;
    interrupt(0x21, r);
}

void setBreak(std::uint8_t on) {
    RealModeRegisters r;
    r.eax = 0x3301;
    r.edx = on;
    interrupt(0x21, r);
}

}  // namespace

void takeVectors() {
    if (taken) return;
    for (Held& h : held) {
        RealModeRegisters r;
        // DOS returns the old vector in ES:BX, so it is saved before setVector replaces it. For
        // 1Bh, AX is 351Bh here and 251Bh there.
        r.eax = 0x3500u | h.vector;
        interrupt(0x21, r);
        h.saved = {r.es, static_cast<std::uint16_t>(r.ebx)};
        setVector(h.vector, farAddress(h.handler));
    }
    RealModeRegisters r;
    r.eax = 0x3300;
    interrupt(0x21, r);
    savedBreak = static_cast<std::uint8_t>(r.edx);
    setBreak(0);
    taken = true;
}

void giveBackVectors() {
    // Without a take first, the saved addresses are still zero and would be written into the
    // vectors.
    if (!taken) return;
    setBreak(savedBreak);
    for (const Held& h : held) setVector(h.vector, h.saved);
    taken = false;
}

}  // namespace dos32
