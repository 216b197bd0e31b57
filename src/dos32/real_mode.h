// Calls from the 32-bit program into real mode, where the BIOS and DOS are: the registers of
// one INT, and what the start left for the program (where the image lies, the PSP).
#pragma once

#include <cstddef>
#include <cstdint>

#include "dos32/register_block.h"

namespace dos32 {

// One real-mode call: the registers going in, and coming out. The layout is the start's
// (start.S reads and writes it by offset).
struct RealModeRegisters {
    std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0, esi = 0, edi = 0, ebp = 0;
    std::uint16_t ds = 0, es = 0;
    std::uint16_t flags = 0;
    std::uint16_t spare = 0;
    std::uint8_t halt = 0;  // 1: no call, only wait for the next interrupt
    std::uint8_t vector = 0;
    std::uint16_t spare2 = 0;

    bool carry() const { return (flags & 1) != 0; }
    bool zero() const { return (flags & 0x40) != 0; }
    std::uint8_t ah() const { return static_cast<std::uint8_t>(eax >> 8); }
    std::uint16_t ax() const { return static_cast<std::uint16_t>(eax); }
};
// start.S reads and writes the block by the offsets of register_block.h.
static_assert(offsetof(RealModeRegisters, eax) == DOS32_REGISTER_EAX);
static_assert(offsetof(RealModeRegisters, ebx) == DOS32_REGISTER_EBX);
static_assert(offsetof(RealModeRegisters, ecx) == DOS32_REGISTER_ECX);
static_assert(offsetof(RealModeRegisters, edx) == DOS32_REGISTER_EDX);
static_assert(offsetof(RealModeRegisters, esi) == DOS32_REGISTER_ESI);
static_assert(offsetof(RealModeRegisters, edi) == DOS32_REGISTER_EDI);
static_assert(offsetof(RealModeRegisters, ebp) == DOS32_REGISTER_EBP);
static_assert(offsetof(RealModeRegisters, ds) == DOS32_REGISTER_DS);
static_assert(offsetof(RealModeRegisters, es) == DOS32_REGISTER_ES);
static_assert(offsetof(RealModeRegisters, flags) == DOS32_REGISTER_FLAGS);
static_assert(offsetof(RealModeRegisters, halt) == DOS32_REGISTER_HALT);
static_assert(offsetof(RealModeRegisters, vector) == DOS32_REGISTER_VECTOR);
static_assert(sizeof(RealModeRegisters) == DOS32_REGISTER_BLOCK_SIZE);

// Makes the interrupt call in real mode (with interrupts enabled while it runs).
void interrupt(std::uint8_t vector, RealModeRegisters& registers);
// Waits in real mode, interrupts enabled, until the next hardware interrupt (a tick at most
// 55 ms away, or a key): the CPU rests instead of polling.
void haltUntilInterrupt();

// Ends the process with the exit status (INT 21h 4Ch).
[[noreturn]] void exitToDos(int status);

// The linear address of the image's first byte (its segment * 16).
std::uint32_t imageBase();
std::uint16_t pspSegment();

// A real-mode segment:offset for memory of the program (all of it lies below 1 MB).
struct FarAddress {
    std::uint16_t segment;
    std::uint16_t offset;
};
FarAddress farAddress(const void* memory);

// The program's view of a linear address below 1 MB (text memory at 0xB8000, the BIOS data
// area at 0x400): the data segment's base is the image, so the offset wraps round 4 GB to it.
template <typename T>
T* atLinear(std::uint32_t linear) {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(linear - imageBase()));
}

}  // namespace dos32
