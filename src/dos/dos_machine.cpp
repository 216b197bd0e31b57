#include "dos/dos_machine.h"

#include "dos/dos_calls.h"

// The 256 bytes DOS puts before the program (the linker script places them at offset 0).
extern "C" volatile uint8_t program_segment_prefix[256];

namespace zonefix {
namespace {

// DOS error codes of an open that found nothing to open.
constexpr uint16_t kFileNotFound = 2, kPathNotFound = 3, kInvalidDrive = 15;
// Offsets in the program segment prefix.
constexpr uint16_t kEnvironmentSegmentAt = 0x2C, kTailLengthAt = 0x80, kTailAt = 0x81;

using doscall::farByte;
using doscall::offsetOf;
using doscall::Registers;

// One call of INT 21h with the four registers as given. (Not inlined: each call site then
// only loads its four values, which keeps the program small.)
[[gnu::noinline]] Registers dos(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    return doscall::dos({ax, bx, cx, dx});
}

[[gnu::noinline]] Registers bios(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
    Registers r{ax, 0, cx, dx};
    asm volatile("clc\n\tint $0x1a"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "=@ccc"(r.carry)
                 :
                 : "memory");
    return r;
}

uint16_t pair(int high, int low) {
    return static_cast<uint16_t>((high & 0xFF) << 8 | (low & 0xFF));
}

// Two numbers below 100 as the real-time clock's two BCD bytes.
[[gnu::noinline]] uint16_t bcdPair(int high, int low) {
    return pair((high / 10) << 4 | high % 10, (low / 10) << 4 | low % 10);
}

// Opens (3Dh) or creates (3Ch) a file, reads (3Fh) or writes (40h) it, closes it: the carry of
// the open (its error in ax), else the transfer's registers, its carry also set when the close
// failed.
Registers transfer(uint16_t open, uint16_t move, const char* path, const void* bytes,
                   unsigned count) {
    const Registers opened = dos(open, 0, 0, offsetOf(path));
    if (opened.carry) return opened;
    Registers moved = dos(move, opened.ax, static_cast<uint16_t>(count), offsetOf(bytes));
    if (dos(0x3E00, opened.ax).carry) moved.carry = true;
    return moved;
}

}  // namespace

unsigned commandTailLength() {
    return program_segment_prefix[kTailLengthAt];
}

const char* commandTail() {
    return const_cast<const char*>(
        reinterpret_cast<volatile char*>(program_segment_prefix + kTailAt));
}

void writeOut(const char* text, unsigned length) {
    dos(0x4000, 1, static_cast<uint16_t>(length), offsetOf(text));
}

FileRead DosMachine::readFile(const char* path, uint8_t* bytes, unsigned capacity, unsigned& size) {
    const Registers read = transfer(0x3D00, 0x3F00, path, bytes, capacity);
    if (!read.carry) {
        size = read.ax;
        return FileRead::kRead;
    }
    if (read.ax == kFileNotFound) return FileRead::kNoFile;
    return read.ax == kPathNotFound || read.ax == kInvalidDrive ? FileRead::kNoFolder
                                                                : FileRead::kUnreadable;
}

bool DosMachine::writeFile(const char* path, const uint8_t* bytes, unsigned size) {
    const Registers written = transfer(0x3C00, 0x4000, path, bytes, size);
    return !written.carry && written.ax == size;
}

void DosMachine::getDate(calendar::DateRecord& date) {
    const Registers r = dos(0x2A00);
    date.year = static_cast<int16_t>(r.cx);
    date.month = static_cast<int16_t>(r.dx >> 8);
    date.day = static_cast<int16_t>(r.dx & 0xFF);
}

void DosMachine::getTime(calendar::TimeRecord& time) {
    const Registers r = dos(0x2C00);
    time.hours = static_cast<int16_t>(r.cx >> 8);
    time.minutes = static_cast<int16_t>(r.cx & 0xFF);
    time.seconds = static_cast<int16_t>(r.dx >> 8);
    time.hundredths = static_cast<int16_t>(r.dx & 0xFF);
}

bool DosMachine::setDate(const calendar::DateRecord& date) {
    return (dos(0x2B00, 0, static_cast<uint16_t>(date.year), pair(date.month, date.day)).ax &
            0xFF) == 0;
}

bool DosMachine::setTime(const calendar::TimeRecord& time) {
    return (dos(0x2D00, 0, pair(time.hours, time.minutes), pair(time.seconds, time.hundredths)).ax &
            0xFF) == 0;
}

void DosMachine::setBiosTicks(uint32_t ticks) {
    bios(0x0100, static_cast<uint16_t>(ticks >> 16), static_cast<uint16_t>(ticks));
}

bool DosMachine::hasRealTimeClock() {
    return !bios(0x0200).carry;
}

void DosMachine::setRealTimeClock(const Clock& clock) {
    // DL 0: standard time, so that the clock chip never makes changes of its own.
    bios(0x0300, bcdPair(clock.time.hours, clock.time.minutes), bcdPair(clock.time.seconds, 0));
    bios(0x0500, bcdPair(clock.date.year / 100, clock.date.year % 100),
         bcdPair(clock.date.month, clock.date.day));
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
    auto byteAt = [segment](unsigned at) { return farByte(segment, static_cast<uint16_t>(at)); };
    constexpr unsigned kLimit = 0x7FF0;  // no end in 32 KB: no name to be had
    const unsigned at = programNameOffset(byteAt, kLimit);
    if (at >= kLimit) return;
    unsigned i = 0;
    for (; i < kPathCapacity - 1; ++i) {
        name[i] = static_cast<char>(byteAt(at + i));
        if (name[i] == '\0') return;
    }
    name[i] = '\0';
}

}  // namespace zonefix

extern "C" int dos_main() {
    zonefix::DosMachine machine;
    return zonefix::run(machine, zonefix::commandTail(), zonefix::commandTailLength());
}
