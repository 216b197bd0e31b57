#include "dos32/real_mode.h"

#include <cstring>

extern "C" {
// The start's variables and its switch (start.S).
extern dos32::RealModeRegisters dos32_registers;
extern std::uint32_t dos32_image_base;
extern std::uint16_t dos32_psp_segment;
void dos32_call_real();
}

namespace dos32 {

namespace {

// Interrupts off, and the caller's flags to give back: a caller that had them off (the start,
// a fault's way out) must not find them on afterwards.
std::uint32_t disableInterrupts() {
    std::uint32_t flags;
    asm volatile("pushfl\n\tpopl %0\n\tcli" : "=r"(flags)::"memory");
    return flags;
}
void restoreInterrupts(std::uint32_t flags) {
    asm volatile("pushl %0\n\tpopfl" ::"r"(flags) : "memory", "cc");
}

}  // namespace

// The switch's registers are shared with the reflection of hardware interrupts: a call keeps
// interrupts off from filling them in to reading them out.
void interrupt(std::uint8_t vector, RealModeRegisters& registers) {
    registers.halt = 0;
    registers.vector = vector;
    const std::uint32_t flags = disableInterrupts();
    std::memcpy(&dos32_registers, &registers, sizeof registers);
    dos32_call_real();
    std::memcpy(&registers, &dos32_registers, sizeof registers);
    restoreInterrupts(flags);
}

void haltUntilInterrupt() {
    const std::uint32_t flags = disableInterrupts();
    dos32_registers.halt = 1;
    dos32_call_real();
    restoreInterrupts(flags);
}

std::uint32_t imageBase() {
    return dos32_image_base;
}

std::uint16_t pspSegment() {
    return dos32_psp_segment;
}

FarAddress farAddress(const void* memory) {
    const std::uint32_t linear =
        dos32_image_base + static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(memory));
    return {static_cast<std::uint16_t>(linear >> 4), static_cast<std::uint16_t>(linear & 15)};
}

}  // namespace dos32
