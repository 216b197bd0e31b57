// The DOS backend's pure parts: BIOS key words to the program's key bytes, cursor shapes,
// DOS errors in words, the save's temporary name, the day of the year, BIOS ticks.
#include <algorithm>
#include <array>

#include <gtest/gtest.h>

#include "platform/dos/dos_tables.h"
#include "platform/dos_keys.h"

namespace platform::dos_backend {
namespace {

TEST(DosKeys, BiosWordsBecomeTheProgramsBytes) {
    struct Case {
        std::uint16_t bios;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {0x1E61, {'a'}},
        {0x0231, {'1'}},
        {0x1C0D, {dos::kEnter}},
        {0xE00D, {dos::kEnter}},  // keypad Enter
        {0xE02F, {'/'}},          // keypad slash
        {0x011B, {dos::kEscape}},
        {0x0E08, {dos::kBackspace}},
        {0x0E7F, {dos::kCtrlBackspace}},
        {0x3B00, {0, dos::kF1}},
        {0x4100, {0, dos::kF7}},
        {0x4900, {0, dos::kPageUp}},
        {0x48E0, {0, dos::kUp}},  // grey Up of an enhanced keyboard
        {0x8D00, {0, dos::kCtrlUp}},
        {0x0F00, {0, dos::kShiftTab}},
        {0x2E03, {0x03}},  // Ctrl-C is a key
        {0x0000, {0x03}},  // and so is Ctrl-Break
        {0x00E0, {0xE0}},  // Alt-224 on the keypad: the character
        {0x0081, {0x81}},  // Alt-129: ü in code page 437
    };
    for (const Case& c : cases) {
        const KeyBytes got = keyBytesOf(c.bios);
        EXPECT_EQ(std::vector<std::uint8_t>(got.bytes, got.bytes + got.count), c.bytes)
            << std::hex << c.bios;
    }
}

TEST(DosCursor, ShapesInScanLines) {
    EXPECT_EQ(cursorScanLines(CursorShape::kHidden, false), 0x2000);
    EXPECT_EQ(cursorScanLines(CursorShape::kBlock, false), 0x0007);
    EXPECT_EQ(cursorScanLines(CursorShape::kNormal, false), 0x0607);
    EXPECT_EQ(cursorScanLines(CursorShape::kHidden, true), 0x2000);
    EXPECT_EQ(cursorScanLines(CursorShape::kBlock, true), 0x000D);
    EXPECT_EQ(cursorScanLines(CursorShape::kNormal, true), 0x0B0C);
}

TEST(DosErrors, InWords) {
    EXPECT_EQ(reasonOf(0), "");
    EXPECT_EQ(reasonOf(3), "no such folder");
    EXPECT_EQ(reasonOf(5), "access denied");
    EXPECT_EQ(reasonOf(29), "disk full or write-protected");
    EXPECT_EQ(reasonOf(83), "DOS error 83");
}

// What a save writes first, and the name the old file has while the new one takes its own:
// files of one stem (AUTOEXEC.BAT, AUTOEXEC.DAY) set aside under names apart.
TEST(DosSave, TemporaryAndSetAsideNames) {
    struct Case {
        const char* path;
        const char* temporary;
        const char* setAside;
    };
    const Case cases[] = {
        {"C:\\TLV\\CITYZONE.DB", "C:\\TLV\\CITYZONE.$$$", "C:\\TLV\\CITYZONE.~DB"},
        {"C:\\TLV\\LOCALDST.DB", "C:\\TLV\\LOCALDST.$$$", "C:\\TLV\\LOCALDST.~DB"},
        {"C:\\AUTOEXEC.BAT", "C:\\AUTOEXEC.$$$", "C:\\AUTOEXEC.~AT"},
        {"C:\\AUTOEXEC.DAY", "C:\\AUTOEXEC.$$$", "C:\\AUTOEXEC.~AY"},
        {"LOCALDST.DB", "LOCALDST.$$$", "LOCALDST.~DB"},
        {"C:\\V1.0\\README", "C:\\V1.0\\README.$$$", "C:\\V1.0\\README.~"},
        {"A:FILE", "A:FILE.$$$", "A:FILE.~"},
        {"A:FILE.C", "A:FILE.$$$", "A:FILE.~C"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(temporaryNameOf(c.path), c.temporary) << c.path;
        EXPECT_EQ(setAsideNameOf(c.path), c.setAside) << c.path;
    }
}

// Every state a save can be cut in, by the names it left: the old file stands until the new one
// was read back whole; after that the new one.
TEST(DosSave, ACutSaveIsSettledToOneWholeFile) {
    struct Case {
        const char* moment;
        SaveLeftovers left;
        Settlement settled;
    };
    const Case cases[] = {
        {"nothing cut", {true, false, false}, {}},
        {"no file yet, none made", {false, false, false}, {}},
        {"while the new file was written", {true, true, false}, {.removeTemporary = true}},
        {"a first save, before its rename", {false, true, false}, {.removeTemporary = true}},
        {"the old set aside, the new checked",
         {false, true, true},
         {.temporaryToName = true, .removeSetAside = true}},
        {"the new named, the old not yet deleted", {true, false, true}, {.removeSetAside = true}},
        {"only the set-aside file", {false, false, true}, {.setAsideToName = true}},
        {"all three", {true, true, true}, {.removeTemporary = true, .removeSetAside = true}},
    };
    for (const Case& c : cases) EXPECT_EQ(settlementOf(c.left), c.settled) << c.moment;
}

// DOSBox 0.74 gives the time as 24:00:xx after midnight with the day before's date: the clock
// the program reads is the next day's, weekday and day of the year with it.
TEST(DosClock, AnHourOf24IsTheNextDay) {
    struct Case {
        DosClockReading reading;
        int year, month, day, weekday, yearDay, hour;
    };
    const Case cases[] = {
        {{1992, 1, 24, 5, 24, 4, 55, 0}, 1992, 1, 25, 6, 25, 0},      // Friday to Saturday
        {{1992, 1, 25, 6, 24, 0, 11, 0}, 1992, 1, 26, 0, 26, 0},      // Saturday to Sunday
        {{2026, 12, 31, 4, 24, 0, 0, 0}, 2027, 1, 1, 5, 1, 0},        // a year's end
        {{2024, 2, 28, 3, 24, 0, 0, 0}, 2024, 2, 29, 4, 60, 0},       // a leap day
        {{2026, 2, 28, 6, 25, 0, 0, 0}, 2026, 3, 1, 0, 60, 1},        // no leap day, hour 25
        {{2026, 4, 30, 4, 23, 59, 59, 99}, 2026, 4, 30, 4, 120, 23},  // in range: as read
    };
    for (const Case& c : cases) {
        const ClockTime t = clockTimeOf(c.reading);
        EXPECT_EQ((std::array{t.year, t.month, t.day, t.weekday, t.yearDay, t.hour}),
                  (std::array{c.year, c.month, c.day, c.weekday, c.yearDay, c.hour}))
            << c.reading.year << "-" << c.reading.month << "-" << c.reading.day << " "
            << c.reading.hour;
        EXPECT_EQ(t.minute, c.reading.minute);
        EXPECT_EQ(t.second, c.reading.second);
    }
}

TEST(DosClock, DayOfYearAndTicks) {
    EXPECT_EQ(dayOfYear(1992, 1, 25), 25);
    EXPECT_EQ(dayOfYear(1992, 3, 1), 61);  // a leap year
    EXPECT_EQ(dayOfYear(1900, 3, 1), 60);  // no leap year
    EXPECT_EQ(dayOfYear(2000, 12, 31), 366);
    EXPECT_EQ(dayOfYear(2026, 12, 31), 365);
    EXPECT_EQ(biosTicksAt(0, 0, 0, 0), 0u);
    EXPECT_EQ(biosTicksAt(1, 0, 0, 0), 65544u);  // the first tick at or after 01:00
    EXPECT_EQ(biosTicksAt(23, 59, 59, 99), kTicksPerDay - 1);
}

// Calibration's F1 sets the ticks; the clock read back from them (as DOSBox converts ticks to
// hundredths) shows the second entered, at most a tick's 5 hundredths after it, at every
// second of the day. Rounded down, 12:00:00 read 11:59:59.99.
TEST(DosClock, TicksReadBackAsTheTimeSet) {
    int worst = 0;
    for (int second = 0; second < 86'400; ++second) {
        const std::uint64_t ticks = biosTicksAt(second / 3600, second / 60 % 60, second % 60, 0);
        const auto readBack = static_cast<int>(ticks * 327'680 / 59'659);
        ASSERT_EQ(readBack / 100, second) << "ticks " << ticks;
        worst = std::max(worst, readBack % 100);
    }
    EXPECT_LE(worst, 5);
}

}  // namespace
}  // namespace platform::dos_backend
