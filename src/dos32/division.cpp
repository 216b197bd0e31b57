// 64-bit division for the DOS program. libgcc's i386 objects would do, but Debian builds them
// with control-flow protection: each begins with ENDBR32, which no 386 (and not DOSBox 0.74's
// CPU) knows, so the first division would stop the program with an invalid opcode. A 32-bit
// divisor (the usual case: days, seconds, powers of ten) takes the CPU's own DIV twice;
// a wider one goes bit by bit.
#include <cstdint>

namespace {

// (high:low) / divisor with high < divisor: the quotient fits 32 bits.
std::uint32_t divide(std::uint32_t high, std::uint32_t low, std::uint32_t divisor,
                     std::uint32_t& remainder) {
    std::uint32_t quotient;
    asm("divl %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor));
    return quotient;
}

}  // namespace

extern "C" {

std::uint64_t __udivmoddi4(std::uint64_t n, std::uint64_t d, std::uint64_t* remainder) {
    if (d >> 32 == 0) {
        const auto divisor = static_cast<std::uint32_t>(d);
        std::uint32_t rest = 0;
        const std::uint32_t high = divide(0, static_cast<std::uint32_t>(n >> 32), divisor, rest);
        const std::uint32_t low = divide(rest, static_cast<std::uint32_t>(n), divisor, rest);
        if (remainder) *remainder = rest;
        return static_cast<std::uint64_t>(high) << 32 | low;
    }
    std::uint64_t quotient = 0, rest = 0;
    for (int bit = 63; bit >= 0; --bit) {
        rest = (rest << 1) | ((n >> bit) & 1);
        if (rest >= d) {
            rest -= d;
            quotient |= std::uint64_t{1} << bit;
        }
    }
    if (remainder) *remainder = rest;
    return quotient;
}

std::int64_t __divmoddi4(std::int64_t a, std::int64_t b, std::int64_t* remainder) {
    const std::uint64_t ua =
        a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
    const std::uint64_t ub =
        b < 0 ? 0 - static_cast<std::uint64_t>(b) : static_cast<std::uint64_t>(b);
    std::uint64_t rest = 0;
    const std::uint64_t quotient = __udivmoddi4(ua, ub, &rest);
    // C++ division truncates: the remainder takes the dividend's sign.
    if (remainder)
        *remainder = a < 0 ? -static_cast<std::int64_t>(rest) : static_cast<std::int64_t>(rest);
    return (a < 0) != (b < 0) ? -static_cast<std::int64_t>(quotient)
                              : static_cast<std::int64_t>(quotient);
}

std::uint64_t __udivdi3(std::uint64_t a, std::uint64_t b) {
    return __udivmoddi4(a, b, nullptr);
}
std::uint64_t __umoddi3(std::uint64_t a, std::uint64_t b) {
    std::uint64_t rest = 0;
    __udivmoddi4(a, b, &rest);
    return rest;
}
std::int64_t __divdi3(std::int64_t a, std::int64_t b) {
    return __divmoddi4(a, b, nullptr);
}
std::int64_t __moddi3(std::int64_t a, std::int64_t b) {
    std::int64_t rest = 0;
    __divmoddi4(a, b, &rest);
    return rest;
}

}  // extern "C"
