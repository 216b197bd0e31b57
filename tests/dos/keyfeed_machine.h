// What KEYFEED asks of the PC: the 8254 and the BIOS tick count, the text page and the video
// BIOS, DOS's files and its busy flag. Built for DOS only.
#pragma once

#include <stdint.h>

namespace keyfeed {

// Counts of the 8254's 1,193,182 Hz input since midnight: BIOS ticks * 65,536 and the counts of
// the tick under way. Call it with interrupts off.
uint64_t countsSinceMidnight();
// The BIOS tick count (0040:006C).
uint32_t biosTicks();

// The bytes of a dump: the text page as it is, the palette registers and the border as INT 10h
// AX=1009h reads them, the cursor as INT 10h AH=03h gives it, the BIOS video mode.
struct ScreenDump {
    uint8_t cells[4000];
    uint8_t palette[17];
    uint8_t cursorShape[2];     // CX, low byte first
    uint8_t cursorPosition[2];  // DX, low byte first
    uint8_t videoMode;
};
void takeScreen(ScreenDump& dump);

// DOS's InDOS flag, found once at the start (INT 21h 34h).
void findDosBusyFlag();
bool dosIsBusy();

// Files, always as KEYFEED's own process (its PSP, not that of the program it serves).
void rememberOwnProcess();
bool writeFile(const char* path, const void* bytes, unsigned size);
bool appendFile(const char* path, const void* bytes, unsigned size);
int openForReading(const char* path);                      // the handle, or -1
int readFrom(int handle, void* bytes, unsigned capacity);  // bytes read, or -1
void closeFile(int handle);

void say(const char* text);

// The INT 16h vector: the handler that was there is kept for passing calls on.
void hookKeyboardInterrupt();
// Ends, keeping the program's memory up to `end` (an offset in its segment) resident.
[[noreturn]] void stayResident(uintptr_t end);

// Nothing to do until the next interrupt (the timer's, at the latest).
void idleUntilInterrupt();

}  // namespace keyfeed
