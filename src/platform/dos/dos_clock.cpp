#include "platform/dos/bios.h"
#include "platform/dos/dos_platform.h"
#include "platform/dos/dos_tables.h"

namespace platform {
namespace {

struct DosDate {
    int year, month, day, weekday;
    bool operator==(const DosDate&) const = default;
};

DosDate readDate() {
    const bios::Registers r = bios::call(0x21, 0x2A00);
    return {static_cast<int>(r.ecx & 0xFFFF), static_cast<int>((r.edx >> 8) & 0xFF),
            static_cast<int>(r.edx & 0xFF), static_cast<int>(r.eax & 0xFF)};
}

std::uint8_t bcd(int value) {
    return static_cast<std::uint8_t>((value / 10) << 4 | value % 10);
}

// Hundredths since midnight, for telling whether a set took.
int hundredthsOf(const ClockTime& t) {
    return ((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
}

}  // namespace

ClockTime DosClock::now() {
    // The date read again after the time: a read across midnight takes the new day's date.
    DosDate date = readDate();
    bios::Registers time = bios::call(0x21, 0x2C00);
    if (const DosDate again = readDate(); !(again == date)) {
        date = again;
        time = bios::call(0x21, 0x2C00);
    }
    return dos_backend::clockTimeOf(
        {date.year, date.month, date.day, date.weekday, static_cast<int>((time.ecx >> 8) & 0xFF),
         static_cast<int>(time.ecx & 0xFF), static_cast<int>((time.edx >> 8) & 0xFF),
         static_cast<int>(time.edx & 0xFF)});
}

int DosClock::setTimeOfDay(int hour, int minute, int second, int hundredths) {
    const std::uint32_t cx = static_cast<std::uint32_t>(hour << 8 | minute);
    const std::uint32_t dx = static_cast<std::uint32_t>(second << 8 | hundredths);
    if ((bios::call(0x21, 0x2D00, 0, cx, dx).eax & 0xFF) != 0) return 22;  // EINVAL: no such time
    // Some DOS clocks (DOSBox's) ignore the set call; the BIOS tick count they run on does
    // take it. As ZONE-FIX does, the ticks are set when the clock did not move.
    ClockTime wanted;
    wanted.hour = hour, wanted.minute = minute, wanted.second = second;
    wanted.hundredths = hundredths;
    const int difference = hundredthsOf(now()) - hundredthsOf(wanted);
    if (difference < -500 || difference > 500) {
        const std::uint32_t ticks = dos_backend::biosTicksAt(hour, minute, second, hundredths);
        bios::call(0x1A, 0x0100, 0, ticks >> 16, ticks & 0xFFFF);
    }
    // A machine with a real-time clock gets it set too, so the time outlives the next boot
    // (DL 0: standard time, the clock chip making no changes of its own).
    if (!bios::call(0x1A, 0x0200).carry())
        bios::call(0x1A, 0x0300, 0, static_cast<std::uint32_t>(bcd(hour) << 8 | bcd(minute)),
                   static_cast<std::uint32_t>(bcd(second) << 8));
    return 0;
}

}  // namespace platform
