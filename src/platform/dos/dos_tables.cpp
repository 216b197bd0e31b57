#include "platform/dos/dos_tables.h"

#include <algorithm>
#include <array>

#include "platform/files.h"

namespace platform::dos_backend {

// The low byte is the character, the high byte the scan code: 0x1E61 gives 'a' alone, 0x3B00 gives
// 0 then 59 (F1).
KeyBytes keyBytesOf(std::uint16_t biosKey) {
    const auto ascii = static_cast<std::uint8_t>(biosKey & 0xFF);
    const auto scan = static_cast<std::uint8_t>(biosKey >> 8);
    // Ctrl-Break leaves a zero word: it arrives as the Ctrl-C it stands for, never ending
    // the program.
    if (biosKey == 0) return {{0x03, 0}, 1};
    // 0 (and 0xE0 from the grey keys of an enhanced keyboard) in the low byte: an extended
    // key. 0xE0 with scan 0 is the character 0xE0 typed on the keypad with Alt.
    if (ascii == 0 || (ascii == 0xE0 && scan != 0)) return {{0, scan}, 2};
    return {{ascii, 0}, 1};
}

std::uint16_t cursorScanLines(CursorShape shape, bool monochrome) {
    switch (shape) {
        case CursorShape::kHidden:
            return 0x2000;  // bit 5 of the start line: no cursor
        case CursorShape::kBlock:
            return monochrome ? 0x000D : 0x0007;
        case CursorShape::kNormal:
            break;
    }
    return monochrome ? 0x0B0C : 0x0607;
}

std::string reasonOf(int dosError) {
    struct Reason {
        int error;
        const char* words;
    };
    static constexpr std::array<Reason, 14> kReasons = {{
        {dos_error::kInvalidFunction, "not possible in DOS"},
        {dos_error::kFileNotFound, "no such file"},
        {dos_error::kPathNotFound, "no such folder"},
        {4, "too many open files"},
        {dos_error::kAccessDenied, "access denied"},
        {8, "not enough memory"},
        {dos_error::kInvalidDrive, "no such drive"},
        {16, "the current directory"},
        {19, "the disk is write-protected"},
        {21, "the drive is not ready"},
        {dos_error::kWriteFault, "disk full or write-protected"},
        {dos_error::kReadFault, "the disk cannot be read"},
        {32, "in use by another program"},
        {dos_error::kFileExists, "it exists already"},
    }};
    if (dosError == 0) return "";
    const auto found = std::find_if(kReasons.begin(), kReasons.end(),
                                    [dosError](const Reason& r) { return r.error == dosError; });
    // A code outside the table still gets words: 5000 gives "DOS error 5000".
    return found != kReasons.end() ? found->words : "DOS error " + std::to_string(dosError);
}

std::string temporaryNameOf(std::string_view dosPath) {
    const std::size_t nameAt = dosPath.find_last_of("\\/:") + 1;  // npos + 1 is 0
    // Searching from the name on keeps a dot in a folder from counting: "C:\A.B\FILE" gives
    // "C:\A.B\FILE.$$$".
    const std::size_t dot = dosPath.find('.', nameAt);
    return std::string(dosPath.substr(0, dot == std::string_view::npos ? dosPath.size() : dot)) +
           ".$$$";
}

std::string setAsideNameOf(std::string_view dosPath) {
    const std::size_t nameAt = dosPath.find_last_of("\\/:") + 1;  // npos + 1 is 0
    const std::size_t dot = dosPath.find('.', nameAt);
    if (dot == std::string_view::npos) return std::string(dosPath) + ".~";
    const std::string_view extension = dosPath.substr(dot + 1);
    return std::string(dosPath.substr(0, dot)) + ".~" +
           std::string(extension.substr(extension.size() > 2 ? extension.size() - 2 : 0));
}

Settlement settlementOf(const SaveLeftovers& left) {
    // No set-aside file: the old file was never touched (or there was none); a temporary file
    // beside it may be short, and goes.
    if (!left.setAside) return {.removeTemporary = left.temporary};
    // The new file has its name: what is left over goes.
    if (left.file) return {.removeTemporary = left.temporary, .removeSetAside = true};
    // The old file was set aside only once the new one had been read back whole.
    if (left.temporary) return {.temporaryToName = true, .removeSetAside = true};
    return {.setAsideToName = true};
}

int dayOfYear(int year, int month, int day) {
    static constexpr std::array<int, 12> kDaysBefore = {0,   31,  59,  90,  120, 151,
                                                        181, 212, 243, 273, 304, 334};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Clamping keeps the table index within 0-11; the day is added unchecked. 1 March 2024 gives
    // 59 + 1 + 1 = 61.
    const int m = std::clamp(month, 1, 12);
    return kDaysBefore[static_cast<std::size_t>(m - 1)] + day + (leap && m > 2 ? 1 : 0);
}

ClockTime clockTimeOf(DosClockReading r) {
    static constexpr std::array<int, 12> kDaysIn = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (; r.hour >= 24; r.hour -= 24) {
        const bool leap = (r.year % 4 == 0 && r.year % 100 != 0) || r.year % 400 == 0;
        const int month = std::clamp(r.month, 1, 12);
        const int length = kDaysIn[static_cast<std::size_t>(month - 1)] + (leap && month == 2);
        r.weekday = (r.weekday + 1) % 7;
        if (++r.day <= length) continue;
        r.day = 1;
        if (++r.month > 12) r.month = 1, ++r.year;
    }
    ClockTime t;
    t.year = r.year;
    t.month = r.month;
    t.day = r.day;
    t.weekday = r.weekday;
    t.yearDay = dayOfYear(r.year, r.month, r.day);
    t.hour = r.hour;
    t.minute = r.minute;
    t.second = r.second;
    t.hundredths = r.hundredths;
    return t;
}

std::uint32_t biosTicksAt(int hour, int minute, int second, int hundredths) {
    const std::uint64_t total =
        ((static_cast<std::uint64_t>(hour) * 60 + static_cast<std::uint64_t>(minute)) * 60 +
         static_cast<std::uint64_t>(second)) *
            100 +
        static_cast<std::uint64_t>(hundredths);
    // The first tick at or after the time, at the timer's 1,193,180 / 65,536 Hz: read back (as
    // DOSBox reads its ticks, hundredths = ticks x 327,680 / 59,659 rounded down) the clock
    // shows the time set, 0 to 5 hundredths after it. Rounded down, 12:00:00 read back as
    // 11:59:59.99.
    const std::uint64_t ticks = (total * 59'659 + 327'680 - 1) / 327'680;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(ticks, kTicksPerDay - 1));
}

}  // namespace platform::dos_backend
