#include "keyfeed_machine.h"

#include "dos/dos_calls.h"

// The 256 bytes DOS puts before the program (the linker script places them at offset 0).
extern "C" volatile uint8_t program_segment_prefix[256];
// The entry of the INT 16h handler (keyfeed_entry.S) and where it passes calls on.
extern "C" void keyfeed_int16();
extern "C" uint16_t keyfeed_original_int16[2];  // offset, segment

namespace keyfeed {
namespace {

constexpr uint16_t kBiosData = 0x40, kTickCountAt = 0x6C, kVideoModeAt = 0x49, kPageStartAt = 0x4E,
                   kActivePageAt = 0x62;
constexpr uint8_t kMonochromeMode = 7;
constexpr uint16_t kColourText = 0xB800, kMonochromeText = 0xB000;

uint16_t dosBusySegment = 0, dosBusyOffset = 0, ownProcess = 0;

using doscall::dos;
using doscall::farByte;
using doscall::offsetOf;
using doscall::Registers;

uint16_t farWord(uint16_t segment, uint16_t offset) {
    return static_cast<uint16_t>(farByte(segment, offset) |
                                 farByte(segment, static_cast<uint16_t>(offset + 1)) << 8);
}

// The far pointer that a DOS call gives back in ES:BX (ES is the program's own again after).
void farPointerOf(uint16_t ax, uint16_t& segment, uint16_t& offset) {
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %0\n\tpopw %%es"
                 : "=r"(segment), "=b"(offset)
                 : "a"(ax)
                 : "cc");
}

uint8_t portIn(uint16_t port) {
    uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

void portOut(uint16_t port, uint8_t value) {
    asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

// The process whose handles DOS uses: KEYFEED's own while it writes its files.
uint16_t currentProcess() {
    Registers r;
    r.ax = 0x6200;
    return dos(r).bx;
}

void setProcess(uint16_t psp) {
    Registers r;
    r.ax = 0x5000, r.bx = psp;
    dos(r);
}

class AsOwnProcess {
  public:
    AsOwnProcess() : served_(currentProcess()) { setProcess(ownProcess); }
    ~AsOwnProcess() { setProcess(served_); }

  private:
    uint16_t served_;
};

bool writeAt(const char* path, const void* bytes, unsigned size, bool append) {
    AsOwnProcess own;
    Registers r;
    r.ax = append ? 0x3D01 : 0x3C00, r.dx = offsetOf(path);
    const Registers opened = dos(r);
    if (opened.carry) return false;
    if (append) {
        r = {};
        r.ax = 0x4202, r.bx = opened.ax;  // to the end
        dos(r);
    }
    return doscall::writeAndClose(opened.ax, bytes, size);
}

}  // namespace

uint32_t biosTicks() {
    return farWord(kBiosData, kTickCountAt) |
           static_cast<uint32_t>(farWord(kBiosData, kTickCountAt + 2)) << 16;
}

// Counter 0 runs in mode 3 (the BIOS's square wave): its count falls by two from 65,536 to 0
// twice a tick, and its output is high in the first half. The read-back command latches the
// count and the status (which holds the output and the mode) at the same moment.
uint64_t countsSinceMidnight() {
    portOut(0x43, 0xC2);
    const uint8_t status = portIn(0x40);
    const uint8_t low = portIn(0x40), high = portIn(0x40);
    const uint16_t left = static_cast<uint16_t>(-(low | high << 8));  // counts gone by
    const bool squareWave = (status >> 1 & 3) == 3;
    uint32_t elapsed = left;
    if (squareWave) elapsed = left / 2u + ((status & 0x80) ? 0u : 32768u);
    uint32_t ticks = biosTicks();
    // A tick whose interrupt is still waiting (interrupts are off) has not been counted yet.
    portOut(0x20, 0x0A);
    if ((portIn(0x20) & 1) && elapsed < 32768) ++ticks;
    return static_cast<uint64_t>(ticks) << 16 | elapsed;
}

void takeScreen(ScreenDump& dump) {
    const uint8_t mode = farByte(kBiosData, kVideoModeAt);
    const uint16_t segment = mode == kMonochromeMode ? kMonochromeText : kColourText;
    const uint16_t start = farWord(kBiosData, kPageStartAt);
    for (uint16_t i = 0; i < sizeof dump.cells; ++i)
        dump.cells[i] = farByte(segment, static_cast<uint16_t>(start + i));
    uint16_t ax = 0x1009;
    asm volatile("int $0x10" : "+a"(ax) : "d"(offsetOf(dump.palette)) : "memory", "cc");
    uint16_t cx = 0, dx = 0;
    ax = 0x0300;
    asm volatile("int $0x10"
                 : "+a"(ax), "=c"(cx), "=d"(dx)
                 : "b"(static_cast<uint16_t>(farByte(kBiosData, kActivePageAt) << 8))
                 : "cc");
    dump.cursorShape[0] = static_cast<uint8_t>(cx),
    dump.cursorShape[1] = static_cast<uint8_t>(cx >> 8);
    dump.cursorPosition[0] = static_cast<uint8_t>(dx);
    dump.cursorPosition[1] = static_cast<uint8_t>(dx >> 8);
    dump.videoMode = mode;
}

void findDosBusyFlag() {
    farPointerOf(0x3400, dosBusySegment, dosBusyOffset);
}

bool dosIsBusy() {
    return farByte(dosBusySegment, dosBusyOffset) != 0;
}

void rememberOwnProcess() {
    ownProcess = currentProcess();
}

bool writeFile(const char* path, const void* bytes, unsigned size) {
    return writeAt(path, bytes, size, false);
}

bool appendFile(const char* path, const void* bytes, unsigned size) {
    return writeAt(path, bytes, size, true);
}

int openForReading(const char* path) {
    Registers r;
    r.ax = 0x3D00, r.dx = offsetOf(path);
    r = dos(r);
    return r.carry ? -1 : r.ax;
}

int readFrom(int handle, void* bytes, unsigned capacity) {
    Registers r;
    r.ax = 0x3F00, r.bx = static_cast<uint16_t>(handle), r.cx = static_cast<uint16_t>(capacity);
    r.dx = offsetOf(bytes);
    r = dos(r);
    return r.carry ? -1 : r.ax;
}

void closeFile(int handle) {
    Registers r;
    r.ax = 0x3E00, r.bx = static_cast<uint16_t>(handle);
    dos(r);
}

void say(const char* text) {
    unsigned length = 0;
    while (text[length]) ++length;
    Registers r;
    r.ax = 0x4000, r.bx = 2, r.cx = static_cast<uint16_t>(length), r.dx = offsetOf(text);
    dos(r);
}

void hookKeyboardInterrupt() {
    farPointerOf(0x3516, keyfeed_original_int16[1], keyfeed_original_int16[0]);
    Registers r;
    r.ax = 0x2516, r.dx = offsetOf(reinterpret_cast<const void*>(&keyfeed_int16));
    dos(r);
}

void stayResident(uintptr_t end) {
    // The environment copy is not needed once resident.
    const uint16_t environment =
        static_cast<uint16_t>(program_segment_prefix[0x2C] | program_segment_prefix[0x2D] << 8);
    asm volatile("pushw %%es\n\tmovw %0, %%es\n\tint $0x21\n\tpopw %%es"
                 :
                 : "r"(environment), "a"(static_cast<uint16_t>(0x4900))
                 : "cc", "memory");
    Registers r;
    r.ax = 0x3100, r.dx = static_cast<uint16_t>((end + 15) >> 4);
    dos(r);
    for (;;) {
    }
}

void idleUntilInterrupt() {
    asm volatile("sti\n\thlt\n\tcli" : : : "memory");
}

}  // namespace keyfeed
