// STUFFKEY.COM, a DOS program for the DOSBox tests: puts the characters of its command tail
// into the BIOS keyboard buffer (INT 16h function 05h, at most the buffer's 15 keys), for
// the next program to read as if typed. "~" stands for Escape.
#include <stdint.h>

extern "C" volatile uint8_t program_segment_prefix[256];

extern "C" int dos_main() {
    const unsigned length = program_segment_prefix[0x80];
    for (unsigned i = 0; i < length; ++i) {
        const uint8_t c = program_segment_prefix[0x81 + i];
        if (c == ' ') continue;
        const uint16_t key = c == '~' ? 0x011B : c;
        uint16_t ax = 0x0500;
        asm volatile("int $0x16" : "+a"(ax) : "c"(key) : "cc");
    }
    return 0;
}
