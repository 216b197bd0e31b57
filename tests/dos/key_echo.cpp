// KEYECHO.COM, a DOS program for the KEYFEED test: it paints a few cells of the text page, sets
// a palette register, the border and the cursor, and writes each key that INT 16h function 10h
// gives it to C:\ECHO.TXT ("key 1E61"), showing the last one in row 2, until Escape. F1 hides
// the cursor. A key it stored in the BIOS's buffer first (as if typed) must not come before
// the script's keys; after Escape it reads one more key, which must be that one: F10, "after
// 4400".
#include <stdint.h>

namespace {

constexpr uint16_t kEscape = 0x011B, kF1 = 0x3B00, kStoredKey = 0x4400;

void video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    asm volatile("int $0x10" : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx) : : "cc", "memory");
}

uint16_t keyboard(uint16_t ax, uint16_t cx = 0) {
    asm volatile("int $0x16" : "+a"(ax), "+c"(cx) : : "cc", "memory");
    return ax;
}

void cell(int row, int column, uint8_t character, uint8_t attribute) {
    const uint16_t at = static_cast<uint16_t>((row - 1) * 160 + (column - 1) * 2);
    const uint16_t value = static_cast<uint16_t>(attribute << 8 | character);
    asm volatile("movw $0xB800, %%ax\n\tmovw %%ax, %%fs\n\tmovw %1, %%fs:(%%bx)"
                 :
                 : "b"(at), "r"(value)
                 : "ax", "memory");
}

void text(int row, int column, const char* s, uint8_t attribute) {
    for (; *s; ++s, ++column) cell(row, column, static_cast<uint8_t>(*s), attribute);
}

void hex(char* at, uint16_t value) {
    for (int i = 0; i < 4; ++i) at[i] = "0123456789ABCDEF"[value >> (12 - 4 * i) & 15];
}

int16_t create(const char* path) {
    uint16_t ax = 0x3C00;
    bool failed;
    asm volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "c"(0), "d"(path) : "memory");
    return failed ? -1 : static_cast<int16_t>(ax);
}

void write(int16_t handle, const char* bytes, uint16_t size) {
    uint16_t ax = 0x4000;
    asm volatile("int $0x21" : "+a"(ax) : "b"(handle), "c"(size), "d"(bytes) : "memory", "cc");
}

void close(int16_t handle) {
    uint16_t ax = 0x3E00;
    asm volatile("int $0x21" : "+a"(ax) : "b"(handle) : "memory", "cc");
}

void echo(int16_t file, const char* word, uint16_t key) {
    char line[12];
    int n = 0;
    for (; word[n]; ++n) line[n] = word[n];
    line[n++] = ' ';
    hex(line + n, key);
    n += 4;
    line[n++] = '\r';
    line[n++] = '\n';
    write(file, line, static_cast<uint16_t>(n));
}

}  // namespace

extern "C" int dos_main() {
    keyboard(0x0500, kStoredKey);  // in the BIOS's buffer, as if typed
    video(0x0003);                 // mode 3: a clear screen, the default palette
    text(1, 1, "KEYECHO", 0x1E);
    cell(1, 80, 0xC9, 0x4F);         // a frame corner, white on red
    cell(25, 1, 0xB0, 0x71);         // a shaded block
    text(25, 74, "\x01 end", 0x8A);  // blinking (or bright background) green
    video(0x1000, 0x3901);           // palette register 1: colour 39h
    video(0x1001, 0x0400);           // border: red
    video(0x0100, 0, 0x0007);        // a block cursor
    video(0x0200, 0, 0, 0x0913);     // at row 10, column 20
    const int16_t file = create("C:\\ECHO.TXT");
    if (file < 0) return 1;
    for (;;) {
        const uint16_t key = keyboard(0x1000);
        echo(file, "key", key);
        char shown[5] = {};
        hex(shown, key);
        text(2, 1, shown, 0x07);
        if (key == kF1) video(0x0100, 0, 0x2000);
        if (key == kEscape) break;
    }
    echo(file, "after", keyboard(0x1000));
    close(file);
    return 0;
}
