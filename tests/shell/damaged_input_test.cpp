// Damaged files, as one table: every screen that reads them opens, takes keys and returns to
// the menu (the sanitizer build runs this too, so a stray read or write would be reported).
#include <gtest/gtest.h>

#include <random>

#include "platform/dos_keys.h"
#include "shell/program.h"
#include "support/temp_home.h"

namespace shell {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the whole program on damaged city, rules and batch files and expects it to come back to the
// menu and end normally. A table pairs the bytes of a damaged file with the keys that walk the
// screens reading it. For each entry a new drive is filled, the damaged file is put in place, and
// the keys are played, followed by the one that leaves the menu. Random contents come from fixed
// seeds, so a failing case can be repeated exactly.
Bytes randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    Bytes out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(random());
    return out;
}

// Builds a city file of the right length that is sound in its 21 leading slots except one. Slots
// are 16-bit numbers, low byte first, holding 1 to 21; the second is overwritten with the entry,
// so -1 is stored as FF FF.
Bytes cityFileWithSlot(std::int16_t entry) {
    Bytes file(11041, ' ');
    for (int slot = 0; slot < 21; ++slot)
        file[2 * slot] = static_cast<std::uint8_t>(slot + 1), file[2 * slot + 1] = 0;
    file[2] = static_cast<std::uint8_t>(entry & 0xFF);
    file[3] = static_cast<std::uint8_t>((entry >> 8) & 0xFF);
    return file;
}

// Keys that walk each screen that reads the file, then leave it.
void cityScreens(platform::HeadlessKeyboard& k) {
    k.type("7")
        .key(dos::kPageUp)
        .type("a+-z")
        .byte(dos::kEnter)
        .byte(' ')
        .byte(dos::kEnter)
        .type("99");
    k.byte(dos::kEnter).key(dos::kPageDown).key(dos::kPageUp).byte(dos::kEscape);
    k.type("6").key(dos::kPageDown).type("q").byte(dos::kEnter).key(dos::kPageUp).byte(dos::kEnter);
    k.byte(dos::kEnter).key(dos::kPageDown).key(dos::kCtrlPageUp).byte(dos::kEscape);
}
void rulesScreen(platform::HeadlessKeyboard& k) {
    k.type("5").key(dos::kPageUp).byte(dos::kEnter).key(dos::kPageDown).byte(dos::kEnter);
    k.type("+-").key(dos::kPageDown).byte(dos::kEscape);
}
void batchScreen(platform::HeadlessKeyboard& k) {
    k.type("1").byte(dos::kEscape).byte(' ').key(dos::kF1).key(dos::kF1).byte(dos::kEscape);
}

struct Damage {
    std::string name;
    std::string file;  // below C:
    Bytes bytes;
    std::function<void(platform::HeadlessKeyboard&)> keys;
};

TEST(DamagedInput, EveryScreenOpensTakesKeysAndReturns) {
    std::vector<Damage> table;
    // 11040 and 11042 miss the proper length of 11041 by one byte on either side, where a loose
    // size check would slip.
    for (std::size_t size : {0u, 42u, 11040u, 11042u, 20000u})
        table.push_back({"city file of " + std::to_string(size) + " bytes", "HOME/cityzone.db",
                         randomBytes(size, static_cast<unsigned>(size)), cityScreens});
    // Here the length is right, so the contents themselves must be coped with.
    table.push_back({"random city file", "HOME/cityzone.db", randomBytes(11041, 7), cityScreens});
    for (std::int16_t entry :
         {std::int16_t{0}, std::int16_t{251}, std::int16_t{-1}, std::int16_t{32767}})
        table.push_back({"slot entry " + std::to_string(entry), "HOME/cityzone.db",
                         cityFileWithSlot(entry), cityScreens});
    for (std::size_t size : {0u, 100u, 10000u})
        table.push_back({"rules file of " + std::to_string(size) + " bytes", "HOME/localdst.db",
                         randomBytes(size, static_cast<unsigned>(size) + 1), rulesScreen});
    table.push_back({"random rules file", "HOME/localdst.db", randomBytes(536, 11), rulesScreen});
    table.push_back({"batch file with NUL bytes", "autoexec.bat",
                     Bytes{'A', 0, 'B', '\r', '\n', 0, 0}, batchScreen});
    table.push_back(
        {"batch file with only CR", "autoexec.bat", Bytes{'A', '\r', 'B', '\r'}, batchScreen});
    table.push_back(
        {"batch file with only LF", "autoexec.bat", Bytes{'A', '\n', 'B', '\n'}, batchScreen});
    table.push_back(
        {"batch file of 32,767 bytes", "autoexec.bat", randomBytes(32767, 5), batchScreen});

    for (const auto& damage : table) {
        testing_support::TempDrive drive;
        // The companions go in first, so that the damaged file written next is the one left under
        // its name.
        drive.companions("HOME");
        drive.write(damage.file, damage.bytes);
        platform::Headless host(drive.drives(), drive.path("HOME"));
        host.clock.set(2026, 12, 20, 10, 15, 0);
        Program program(host.platform);
        damage.keys(host.keyboard);
        // Leaves the menu. A screen that failed to return would take this key itself, and the
        // program would not reach its normal end.
        host.keyboard.type("x");
        EXPECT_EQ(program.TLV(""), 0) << damage.name;
        // Keys left over would mean that the program ended before the walk through the screens was
        // complete.
        EXPECT_TRUE(host.keyboard.empty()) << damage.name;
    }
}

}  // namespace
}  // namespace shell
