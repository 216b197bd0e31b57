// How the DOS programs call DOS and reach memory outside their own segment: a register set in
// and out of INT 21h, the near offset of their own data (all of it in the one segment of a
// .COM), bytes at a far address. Built for DOS only.
#pragma once

#include <stdint.h>

namespace doscall {

struct Registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    bool carry = false;
};

inline Registers dos(Registers r) {
    asm volatile("int $0x21"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "=@ccc"(r.carry)
                 :
                 : "memory");
    return r;
}

inline uint16_t offsetOf(const void* p) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

// Writes the bytes to an open file and closes it; false unless all went.
inline bool writeAndClose(uint16_t handle, const void* bytes, unsigned size) {
    Registers r;
    r.ax = 0x4000, r.bx = handle, r.cx = static_cast<uint16_t>(size), r.dx = offsetOf(bytes);
    const Registers written = dos(r);
    r = {};
    r.ax = 0x3E00, r.bx = handle;
    const Registers closed = dos(r);
    return !written.carry && written.ax == size && !closed.carry;
}

inline uint8_t farByte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("movw %1, %%fs\n\tmovb %%fs:(%%bx), %0" : "=q"(value) : "r"(segment), "b"(offset));
    return value;
}

}  // namespace doscall
