// The DOS backend built on the host, its BIOS and DOS calls answered by a fake of their replies
// (support/fake_dos.h): a save whatever the disk says, a cut save settled, a device, a folder
// of attributes 30h, a backup that exists, the clock and the tick count past midnight, the
// cursor given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "install/tz_batins.h"
#include "install/tz_instl2.h"
#include "platform/dos/dos_platform.h"
#include "platform/dos/dos_tables.h"
#include "support/fake_dos.h"

namespace platform {
namespace {

using testing_support::FakeDos;
using Registers = dos32::RealModeRegisters;

constexpr const char* kRules = "C:\\TLV\\LOCALDST.DB";
constexpr const char* kTemporary = "C:\\TLV\\LOCALDST.$$$";
constexpr const char* kSetAside = "C:\\TLV\\LOCALDST.~DB";
const std::string kOld(536, 'o'), kNew(536, 'n');

std::span<const std::uint8_t> spanOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A reply that fails the calls naming `path` (all paths when empty) with a DOS error.
FakeDos::Reply failing(int error, std::string path = "") {
    return [error, path](Registers& r, const std::string& named) {
        if (!path.empty() && named != path) return false;
        FakeDos::failWith(r, error);
        return true;
    };
}

// Whatever the disk answers, the rules file is afterwards the old one or the new one whole,
// and no file of the save is left beside it.
TEST(DosBackendSave, TheFileIsWholeWhateverTheDiskSays) {
    struct Case {
        const char* what;
        std::function<void(FakeDos&)> disk;
        int error;
        const char* reason;
        bool readBack;  // a failure found while writing stops the save there
    };
    const Case cases[] = {
        {"a plain save", [](FakeDos&) {}, 0, "", true},
        {"a short write", [](FakeDos& d) { d.writeLimit = 100; }, dos_error::kWriteFault,
         "disk full", false},
        {"one cluster free where the file needs two", [](FakeDos& d) { d.freeClusters = 1; },
         dos_error::kWriteFault, "disk full", false},
        {"DOSBox's write on a full image: reported, not stored",
         [](FakeDos& d) { d.writesLie = true; }, dos_error::kWriteFault, "disk full", true},
        {"the write fails", [](FakeDos& d) { d.script(0x40, failing(dos_error::kWriteFault)); },
         dos_error::kWriteFault, "disk full", false},
        {"the commit fails", [](FakeDos& d) { d.script(0x68, failing(6)); }, dos_error::kWriteFault,
         "disk full", false},
        {"a read-only folder (DOSBox answers 2)", [](FakeDos& d) { d.script(0x3C, failing(2)); },
         dos_error::kAccessDenied, "read-only folder", false},
        {"a read-only drive (DOSBox answers 3)", [](FakeDos& d) { d.script(0x3C, failing(3)); },
         dos_error::kAccessDenied, "read-only drive", false},
        {"the new file cannot be read back",
         [](FakeDos& d) { d.script(0x3D, failing(5, kTemporary)); }, dos_error::kWriteFault,
         "disk full", true},
        {"the old file cannot be set aside", [](FakeDos& d) { d.script(0x56, failing(5, kRules)); },
         dos_error::kAccessDenied, "access denied", true},
        {"the new file cannot take the name",
         [](FakeDos& d) { d.script(0x56, failing(5, kTemporary)); }, dos_error::kAccessDenied,
         "access denied", true},
    };
    for (const Case& c : cases) {
        FakeDos dos;
        dos.folder("C:\\TLV");
        dos.file(kRules, kOld);
        c.disk(dos);
        DosFiles files;
        const FileStatus saved = files.replace(kRules, spanOf(kNew));
        EXPECT_EQ(saved.error, c.error) << c.what;
        EXPECT_EQ(saved.reason, c.reason) << c.what;
        EXPECT_EQ(dos.contents(kRules), c.error == 0 ? kNew : kOld) << c.what;
        EXPECT_EQ(dos.names(), std::set<std::string>{kRules}) << c.what;
        const auto opens = dos.callsOf(0x21, 0x3D);
        EXPECT_EQ(std::count(opens.begin(), opens.end(), std::string("21 3D ") + kTemporary),
                  c.readBack ? 1 : 0)
            << c.what;
    }
}

// The old file is touched only once the new one has been read back whole, and it is set aside
// (renamed), never deleted, until the new one has the name.
TEST(DosBackendSave, TheOldFileGoesOnlyOnceTheNewOneHasItsName) {
    FakeDos dos;
    dos.folder("C:\\TLV");
    dos.file(kRules, kOld);
    DosFiles files;
    ASSERT_EQ(files.replace(kRules, spanOf(kNew)).error, 0);
    std::vector<std::string> steps;
    for (const std::string& call : dos.calls)
        if (call.find("LOCALDST") != std::string::npos && call.compare(3, 2, "43") != 0)
            steps.push_back(call);
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "21 3D C:\\TLV\\LOCALDST.DB",  // a device is no file to replace
                         "21 3C C:\\TLV\\LOCALDST.$$$",
                         "21 3D C:\\TLV\\LOCALDST.$$$",  // read back
                         "21 56 C:\\TLV\\LOCALDST.DB C:\\TLV\\LOCALDST.~DB",
                         "21 56 C:\\TLV\\LOCALDST.$$$ C:\\TLV\\LOCALDST.DB",
                         "21 41 C:\\TLV\\LOCALDST.~DB",
                     }));
    // A full disk is known before anything is written.
    FakeDos full;
    full.folder("C:\\TLV");
    full.file(kRules, kOld);
    full.freeClusters = 0;
    DosFiles onFull;
    EXPECT_EQ(onFull.replace(kRules, spanOf(kNew)).error, dos_error::kWriteFault);
    EXPECT_TRUE(full.callsOf(0x21, 0x3C).empty());
}

TEST(DosBackendSave, WhatIsNoFileToReplace) {
    struct Case {
        const char* what;
        std::function<void(FakeDos&)> make;
    };
    const Case cases[] = {
        {"a device", [](FakeDos& d) { d.device(kRules); }},
        {"a folder (30h, as DOSBox gives folders)", [](FakeDos& d) { d.folder(kRules, 0x30); }},
        {"a read-only file", [](FakeDos& d) { d.file(kRules, kOld, 0x21); }},
    };
    for (const Case& c : cases) {
        FakeDos dos;
        dos.folder("C:\\TLV");
        c.make(dos);
        DosFiles files;
        EXPECT_EQ(files.replace(kRules, spanOf(kNew)).error, dos_error::kAccessDenied) << c.what;
        EXPECT_TRUE(dos.callsOf(0x21, 0x3C).empty()) << c.what;
    }
}

// A save cut short at each of its steps, settled at the next start: the old file while the new
// one was not yet read back (no set-aside file), else the new one.
TEST(DosBackendSave, ACutSaveIsSettled) {
    struct Case {
        const char* moment;
        std::optional<std::string> file, temporary, setAside;
        std::string settled;
    };
    const Case cases[] = {
        {"writing the new file", kOld, kNew.substr(0, 100), std::nullopt, kOld},
        {"the old one set aside", std::nullopt, kNew, kOld, kNew},
        {"the new one named", kNew, std::nullopt, kOld, kNew},
        {"only the old one, set aside", std::nullopt, std::nullopt, kOld, kOld},
    };
    for (const Case& c : cases) {
        FakeDos dos;
        dos.folder("C:\\TLV");
        if (c.file) dos.file(kRules, *c.file);
        if (c.temporary) dos.file(kTemporary, *c.temporary);
        if (c.setAside) dos.file(kSetAside, *c.setAside);
        DosFiles files;
        files.settleSave(kRules);
        EXPECT_EQ(dos.contents(kRules), c.settled) << c.moment;
        EXPECT_EQ(dos.names(), std::set<std::string>{kRules}) << c.moment;
    }
}

// A copy into a folder whose attributes are 30h goes into it under its own name, and a backup
// over a name that exists is refused as existing: the batch editor says so (44).
TEST(DosBackendFiles, FoldersOf30hAndABackupThatExists) {
    FakeDos dos;
    dos.folder("C:\\HOME");
    dos.folder("C:\\TARNWELL", 0x30);
    dos.file("C:\\HOME\\ZONE-FIX.COM", "ZONE-FIX");
    DosFiles files;
    std::uint16_t attributes = 0;
    ASSERT_EQ(files.attributes("C:\\TARNWELL", attributes).error, 0);
    EXPECT_EQ(attributes, 0x30);
    EXPECT_EQ(files.copy("C:\\HOME\\ZONE-FIX.COM", "C:\\TARNWELL").error, 0);
    EXPECT_EQ(dos.contents("C:\\TARNWELL\\ZONE-FIX.COM"), "ZONE-FIX");
    EXPECT_EQ(files.makeDirectory("C:\\TARNWELL").error, dos_error::kAccessDenied);

    dos.file("C:\\AUTOEXEC.BAT", "@ECHO OFF\r\n");
    dos.file("C:\\AUTOEXEC.DAY", "@ECHO OFF\r\nREM older\r\n");
    EXPECT_EQ(files.backUp("C:\\AUTOEXEC.BAT", "C:\\AUTOEXEC.DAY").error, dos_error::kFileExists);
    install::BatchRecord record;
    std::fill(record.bytes.begin(), record.bytes.end(), ' ');
    const std::string name = "c:\\autoexec.bat";
    std::copy(name.begin(), name.end(), record.name().begin());
    install::TzInstl2::buildLines("C:\\TARNWELL\\zone-fix.com", record);
    EXPECT_EQ(install::TZBATINS(files, record), install::kBackupExists);
    EXPECT_EQ(dos.contents("C:\\AUTOEXEC.BAT"), "@ECHO OFF\r\n");
    EXPECT_EQ(dos.contents("C:\\AUTOEXEC.DAY"), "@ECHO OFF\r\nREM older\r\n");
}

// DOSBox answers 24:00:11 after midnight with the day before's date.
TEST(DosBackendClock, AnHourOf24IsTheNextDay) {
    FakeDos dos;
    dos.hour = 24, dos.minute = 4, dos.second = 55;
    DosClock clock;
    const ClockTime t = clock.now();
    EXPECT_EQ((std::array{t.year, t.month, t.day, t.weekday, t.yearDay, t.hour, t.minute}),
              (std::array{1992, 1, 25, 6, 25, 0, 4}));
}

// A timed wait counts BIOS ticks, also when the count starts again from 0 at midnight: a
// second is 19 ticks wherever it starts.
TEST(DosBackendKeyboard, ATimedWaitAcrossMidnight) {
    for (const std::uint32_t start :
         {100u, dos_backend::kTicksPerDay - 5, dos_backend::kTicksPerDay - 1}) {
        FakeDos dos;
        dos.setTicks(start);
        DosDisplay display;
        DosKeyboard keyboard(display);
        EXPECT_FALSE(keyboard.wait(std::chrono::milliseconds(1000))) << start;
        EXPECT_EQ(dos.halts, 19) << start;
    }
    FakeDos dos;
    dos.setTicks(dos_backend::kTicksPerDay - 1);
    dos.keys.push_back(0x3B00);  // F1
    DosDisplay display;
    DosKeyboard keyboard(display);
    ASSERT_TRUE(keyboard.wait(std::chrono::milliseconds(1000)));
    EXPECT_EQ(keyboard.read(), 0);
    EXPECT_EQ(keyboard.read(), 0x3B);
}

// Leaving gives DOS the cursor shape it had before the program set the mode.
TEST(DosBackendDisplay, TheCursorShapeIsGivenBack) {
    FakeDos dos;
    dos.cursorShape = 0x0507;
    DosDisplay display;
    display.setTextMode();
    display.present();
    EXPECT_EQ(dos.cursorShape, 0x0607);  // the program's normal cursor meanwhile
    display.restore();
    EXPECT_EQ(dos.cursorShape, 0x0507);
}

}  // namespace
}  // namespace platform
