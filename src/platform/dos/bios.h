// The PC's BIOS and DOS as the DOS backend calls them: a register set for one INT, and the
// BIOS data area's few words it reads.
#pragma once

#include <cstdint>

#include "dos32/real_mode.h"

namespace platform::bios {

using Registers = dos32::RealModeRegisters;

inline Registers call(std::uint8_t vector, std::uint32_t ax, std::uint32_t bx = 0,
                      std::uint32_t cx = 0, std::uint32_t dx = 0) {
    Registers r;
    r.eax = ax, r.ebx = bx, r.ecx = cx, r.edx = dx;
    dos32::interrupt(vector, r);
    return r;
}

inline Registers video(std::uint32_t ax, std::uint32_t bx = 0, std::uint32_t cx = 0,
                       std::uint32_t dx = 0) {
    return call(0x10, ax, bx, cx, dx);
}

// The BIOS data area at 0040:0000.
inline std::uint16_t equipmentWord() {
    return *dos32::atLinear<volatile std::uint16_t>(0x410);
}
inline std::uint8_t videoMode() {
    return *dos32::atLinear<volatile std::uint8_t>(0x449);
}
inline std::uint16_t screenColumns() {
    return *dos32::atLinear<volatile std::uint16_t>(0x44A);
}
// Ticks since midnight, 18.2 a second, set back to 0 at midnight.
inline std::uint32_t tickCount() {
    return *dos32::atLinear<volatile std::uint32_t>(0x46C);
}

}  // namespace platform::bios
