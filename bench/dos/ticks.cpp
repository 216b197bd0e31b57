// TICKS.COM, for the ZONE-FIX benchmark: prints the BIOS timer's tick count since midnight
// (18.2 a second) as a decimal number. At DOSBox's cycles=fixed N every emulated millisecond
// runs N cycles, so the ticks between two prints count the cycles spent in between.
#include <stdint.h>

extern "C" int dos_main() {
    uint16_t ax = 0, cx = 0, dx = 0;
    asm volatile("int $0x1a" : "+a"(ax), "=c"(cx), "=d"(dx) : : "cc");
    uint32_t ticks = static_cast<uint32_t>(cx) << 16 | dx;
    char line[16];
    int at = sizeof line;
    line[--at] = '\n';
    line[--at] = '\r';
    do {
        line[--at] = static_cast<char>('0' + ticks % 10);
        ticks /= 10;
    } while (ticks != 0);
    uint16_t write = 0x4000;
    asm volatile("int $0x21"
                 : "+a"(write)
                 : "b"(uint16_t{1}), "c"(static_cast<uint16_t>(sizeof line - at)), "d"(line + at)
                 : "memory", "cc");
    return 0;
}
