#include "dos/dos_machine.h"

#include "dos/dos_calls.h"

// The 256 bytes DOS puts before the program (the linker script places them at offset 0).
extern "C" volatile uint8_t program_segment_prefix[256];

namespace zonefix {
namespace {

// DOS error codes of an open that found nothing to open.
constexpr uint16_t kFileNotFound = 2, kPathNotFound = 3;
// Offsets in the program segment prefix.
constexpr uint16_t kEnvironmentSegmentAt = 0x2C, kTailLengthAt = 0x80, kTailAt = 0x81;

using doscall::dos;
using doscall::farByte;
using doscall::offsetOf;
using doscall::Registers;

Registers bios(Registers r) {
    asm volatile("clc\n\tint $0x1a"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "=@ccc"(r.carry)
                 :
                 : "memory");
    return r;
}

uint8_t bcd(int value) {
    return static_cast<uint8_t>((value / 10) << 4 | value % 10);
}

uint16_t pair(int high, int low) {
    return static_cast<uint16_t>((high & 0xFF) << 8 | (low & 0xFF));
}

}  // namespace

unsigned commandTailLength() {
    return program_segment_prefix[kTailLengthAt];
}

const char* commandTail() {
    return const_cast<const char*>(reinterpret_cast<volatile char*>(program_segment_prefix + kTailAt));
}

void writeOut(const char* text, unsigned length) {
    Registers r;
    r.ax = 0x4000, r.bx = 1, r.cx = static_cast<uint16_t>(length), r.dx = offsetOf(text);
    dos(r);
}

FileRead DosMachine::readFile(const char* path, uint8_t* bytes, unsigned capacity,
                              unsigned& size) {
    Registers r;
    r.ax = 0x3D00, r.dx = offsetOf(path);
    const Registers opened = dos(r);
    if (opened.carry)
        return opened.ax == kFileNotFound || opened.ax == kPathNotFound ? FileRead::kNoFile
                                                                        : FileRead::kUnreadable;
    r = {};
    r.ax = 0x3F00, r.bx = opened.ax, r.cx = static_cast<uint16_t>(capacity), r.dx = offsetOf(bytes);
    const Registers read = dos(r);
    r = {};
    r.ax = 0x3E00, r.bx = opened.ax;
    dos(r);
    if (read.carry) return FileRead::kUnreadable;
    size = read.ax;
    return FileRead::kRead;
}

bool DosMachine::writeFile(const char* path, const uint8_t* bytes, unsigned size) {
    Registers r;
    r.ax = 0x3C00, r.cx = 0, r.dx = offsetOf(path);
    const Registers created = dos(r);
    if (created.carry) return false;
    return doscall::writeAndClose(created.ax, bytes, size);
}

void DosMachine::getDate(calendar::DateRecord& date) {
    Registers r;
    r.ax = 0x2A00;
    r = dos(r);
    date.year = static_cast<int16_t>(r.cx);
    date.month = static_cast<int16_t>(r.dx >> 8);
    date.day = static_cast<int16_t>(r.dx & 0xFF);
}

void DosMachine::getTime(calendar::TimeRecord& time) {
    Registers r;
    r.ax = 0x2C00;
    r = dos(r);
    time.hours = static_cast<int16_t>(r.cx >> 8);
    time.minutes = static_cast<int16_t>(r.cx & 0xFF);
    time.seconds = static_cast<int16_t>(r.dx >> 8);
    time.hundredths = static_cast<int16_t>(r.dx & 0xFF);
}

bool DosMachine::setDate(const calendar::DateRecord& date) {
    Registers r;
    r.ax = 0x2B00, r.cx = static_cast<uint16_t>(date.year), r.dx = pair(date.month, date.day);
    return (dos(r).ax & 0xFF) == 0;
}

bool DosMachine::setTime(const calendar::TimeRecord& time) {
    Registers r;
    r.ax = 0x2D00, r.cx = pair(time.hours, time.minutes), r.dx = pair(time.seconds, time.hundredths);
    return (dos(r).ax & 0xFF) == 0;
}

void DosMachine::setBiosTicks(uint32_t ticks) {
    Registers r;
    r.ax = 0x0100, r.cx = static_cast<uint16_t>(ticks >> 16), r.dx = static_cast<uint16_t>(ticks);
    bios(r);
}

bool DosMachine::hasRealTimeClock() {
    Registers r;
    r.ax = 0x0200;
    return !bios(r).carry;
}

void DosMachine::setRealTimeClock(const Clock& clock) {
    Registers r;
    // DL 0: standard time, so that the clock chip never makes changes of its own.
    r.ax = 0x0300, r.cx = pair(bcd(clock.time.hours), bcd(clock.time.minutes));
    r.dx = pair(bcd(clock.time.seconds), 0);
    bios(r);
    r = {};
    r.ax = 0x0500, r.cx = pair(bcd(clock.date.year / 100), bcd(clock.date.year % 100));
    r.dx = pair(bcd(clock.date.month), bcd(clock.date.day));
    bios(r);
}

void DosMachine::print(const char* line) {
    unsigned length = 0;
    while (line[length]) ++length;
    writeOut(line, length);
    writeOut("\r\n", 2);
}

void DosMachine::programName(char (&name)[kPathCapacity]) {
    name[0] = '\0';
    // DOS 3 and later: the environment's strings, an empty one, a count word, then the
    // program's full name.
    const uint16_t segment =
        static_cast<uint16_t>(program_segment_prefix[kEnvironmentSegmentAt] |
                              program_segment_prefix[kEnvironmentSegmentAt + 1] << 8);
    // The NUL that ends the list: the second of two, or the first byte of an empty list.
    uint16_t end = 0;
    if (farByte(segment, 0) != 0) {
        while (farByte(segment, end) != 0 || farByte(segment, static_cast<uint16_t>(end + 1)) != 0) {
            if (end > 0x7FF0) return;  // no end in 32 KB: no name to be had
            ++end;
        }
        ++end;
    }
    const uint16_t at = static_cast<uint16_t>(end + 3);  // after the count word
    unsigned i = 0;
    for (; i < kPathCapacity - 1; ++i) {
        name[i] = static_cast<char>(farByte(segment, static_cast<uint16_t>(at + i)));
        if (name[i] == '\0') return;
    }
    name[i] = '\0';
}

}  // namespace zonefix

extern "C" int dos_main() {
    zonefix::DosMachine machine;
    return zonefix::run(machine, zonefix::commandTail(), zonefix::commandTailLength());
}
