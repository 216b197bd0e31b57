#include "keyfeed_log.h"

namespace keyfeed {

namespace {

constexpr uint32_t kPitHertz = 1193182, kMillion = 1000000;

// n / d for a quotient that fits 32 bits, by one DIV instruction: C++'s 64-bit division calls a
// helper that goes bit by bit, thousands of instructions, which would be counted against the
// program's answer time.
uint32_t divideNarrow(uint64_t n, uint32_t d, uint32_t& rest) {
    uint32_t quotient, remainder;
    asm("divl %4"
        : "=a"(quotient), "=d"(remainder)
        : "0"(static_cast<uint32_t>(n)), "1"(static_cast<uint32_t>(n >> 32)), "rm"(d)
        : "cc");
    rest = remainder;
    return quotient;
}

}  // namespace

Log& Log::line() {
    lineStart_ = length_;
    overflow_ = false;
    return *this;
}

void Log::addChar(char c) {
    if (length_ == kCapacity) {
        overflow_ = true;
        return;
    }
    text_[length_++] = c;
    text_[length_] = '\0';
}

Log& Log::add(const char* text) {
    while (*text) addChar(*text++);
    return *this;
}

Log& Log::addDecimal(uint32_t value, int width) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count < width--) addChar('0');
    while (count > 0) addChar(digits[--count]);
    return *this;
}

Log& Log::addNumber(uint32_t value) {
    return addDecimal(value);
}

Log& Log::addHex(uint16_t value) {
    for (int shift = 12; shift >= 0; shift -= 4) addChar("0123456789ABCDEF"[value >> shift & 15]);
    return *this;
}

// A day has 0x1800B0 ticks, fewer than 2^37 counts: the seconds and the remainder's
// microseconds both fit 32 bits.
Log& Log::addTime(uint64_t counts) {
    uint32_t rest = 0;
    const uint32_t seconds = divideNarrow(counts, kPitHertz, rest);
    const uint32_t micro = divideNarrow(static_cast<uint64_t>(rest) * kMillion, kPitHertz, rest);
    if (seconds == 0) return addDecimal(micro);
    return addDecimal(seconds).addDecimal(micro, 6);
}

void Log::end() {
    add("\r\n");
    // Room for the line end too, or none of it.
    if (overflow_) {
        length_ = lineStart_;
        text_[length_] = '\0';
        ++lost_;
    }
    lineStart_ = length_;
}

void Log::clear() {
    length_ = lineStart_ = 0;
    text_[0] = '\0';
    if (lost_ == 0) return;
    const uint32_t lost = lost_;
    lost_ = 0;
    line().add("lost ").addNumber(lost).add(" lines").end();
}

}  // namespace keyfeed
