// What the compiler expects of a C runtime, for the DOS programs: 64-bit division (libgcc's
// 32-bit objects do not run in 16-bit real mode) and the memory functions it may call for
// copies of records. Nothing here calls back into itself.
#include <stddef.h>
#include <stdint.h>

namespace {

// The 386's own division of EDX:EAX by a 32-bit divisor, for a quotient that fits 32 bits
// (high < divisor).
uint32_t divideWide(uint32_t high, uint32_t low, uint32_t divisor, uint32_t& remainder) {
    uint32_t quotient;
    asm("divl %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor) : "cc");
    return quotient;
}

}  // namespace

extern "C" {

uint64_t __udivmoddi4(uint64_t n, uint64_t d, uint64_t* remainder) {
    uint64_t quotient = 0, rest = 0;
    if (d >> 32 == 0) {
        // Every divisor the calendar uses fits 32 bits: two steps of the machine's division,
        // the high half's remainder carried into the low half's.
        const uint32_t divisor = static_cast<uint32_t>(d);
        uint32_t carried = 0;
        const uint32_t high = divideWide(0, static_cast<uint32_t>(n >> 32), divisor, carried);
        uint32_t last = 0;
        const uint32_t low = divideWide(carried, static_cast<uint32_t>(n), divisor, last);
        quotient = static_cast<uint64_t>(high) << 32 | low;
        rest = last;
    } else {
        for (int bit = 63; bit >= 0; --bit) {
            rest = (rest << 1) | ((n >> bit) & 1);
            if (rest >= d) {
                rest -= d;
                quotient |= static_cast<uint64_t>(1) << bit;
            }
        }
    }
    if (remainder) *remainder = rest;
    return quotient;
}

int64_t __divmoddi4(int64_t a, int64_t b, int64_t* remainder) {
    const uint64_t ua = a < 0 ? -static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
    const uint64_t ub = b < 0 ? -static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
    uint64_t rest = 0;
    const uint64_t quotient = __udivmoddi4(ua, ub, &rest);
    // C++ division truncates: the remainder takes the dividend's sign.
    if (remainder) *remainder = a < 0 ? -static_cast<int64_t>(rest) : static_cast<int64_t>(rest);
    return (a < 0) != (b < 0) ? -static_cast<int64_t>(quotient) : static_cast<int64_t>(quotient);
}

uint64_t __udivdi3(uint64_t a, uint64_t b) {
    return __udivmoddi4(a, b, nullptr);
}
uint64_t __umoddi3(uint64_t a, uint64_t b) {
    uint64_t rest = 0;
    __udivmoddi4(a, b, &rest);
    return rest;
}
int64_t __divdi3(int64_t a, int64_t b) {
    return __divmoddi4(a, b, nullptr);
}
int64_t __moddi3(int64_t a, int64_t b) {
    int64_t rest = 0;
    __divmoddi4(a, b, &rest);
    return rest;
}

void* memcpy(void* to, const void* from, size_t n) {
    auto* d = static_cast<uint8_t*>(to);
    const auto* s = static_cast<const uint8_t*>(from);
    while (n--) *d++ = *s++;
    return to;
}
void* memmove(void* to, const void* from, size_t n) {
    auto* d = static_cast<uint8_t*>(to);
    const auto* s = static_cast<const uint8_t*>(from);
    if (d < s) {
        while (n--) *d++ = *s++;
    } else {
        while (n--) d[n] = s[n];
    }
    return to;
}
void* memset(void* to, int value, size_t n) {
    auto* d = static_cast<uint8_t*>(to);
    while (n--) *d++ = static_cast<uint8_t>(value);
    return to;
}
int memcmp(const void* a, const void* b, size_t n) {
    const auto* x = static_cast<const uint8_t*>(a);
    const auto* y = static_cast<const uint8_t*>(b);
    for (; n--; ++x, ++y)
        if (*x != *y) return *x - *y;
    return 0;
}

}  // extern "C"
