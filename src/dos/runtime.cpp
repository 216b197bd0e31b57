// What the compiler expects of a C runtime, for the DOS programs: 64-bit division (libgcc's
// 32-bit objects do not run in 16-bit real mode) and the memory functions it may call for
// copies of records. Shifts and subtractions only, so nothing here calls back into itself.
#include <stddef.h>
#include <stdint.h>

extern "C" {

uint64_t __udivmoddi4(uint64_t n, uint64_t d, uint64_t* remainder) {
    uint64_t quotient = 0, rest = 0;
    for (int bit = 63; bit >= 0; --bit) {
        rest = (rest << 1) | ((n >> bit) & 1);
        if (rest >= d) {
            rest -= d;
            quotient |= static_cast<uint64_t>(1) << bit;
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
