// SHOWCLK.COM, a DOS program for the DOSBox tests: prints the DOS date and time as
// "2026-10-25 01:30:05", read with its own INT 21h calls (not ZONE-FIX's).
#include <stdint.h>

namespace {

void put(const char* text, uint16_t length) {
    uint16_t ax = 0x4000;
    asm volatile("int $0x21"
                 : "+a"(ax)
                 : "b"(uint16_t{1}), "c"(length), "d"(text)
                 : "memory", "cc");
}

char* digits(char* at, unsigned value, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
    return at + width;
}

}  // namespace

extern "C" int dos_main() {
    uint16_t ax = 0x2A00, cx = 0, dx = 0;
    asm volatile("int $0x21" : "+a"(ax), "=c"(cx), "=d"(dx) : : "cc");
    const unsigned year = cx, month = dx >> 8, day = dx & 0xFF;
    ax = 0x2C00;
    asm volatile("int $0x21" : "+a"(ax), "=c"(cx), "=d"(dx) : : "cc");
    char line[24];
    char* at = digits(line, year, 4);
    *at++ = '-';
    at = digits(at, month, 2);
    *at++ = '-';
    at = digits(at, day, 2);
    *at++ = ' ';
    at = digits(at, cx >> 8, 2);
    *at++ = ':';
    at = digits(at, cx & 0xFF, 2);
    *at++ = ':';
    at = digits(at, dx >> 8, 2);
    *at++ = '\r';
    *at++ = '\n';
    put(line, static_cast<uint16_t>(at - line));
    return 0;
}
