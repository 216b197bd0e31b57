// Installation directories of every kind, through the whole program on a temporary disk: long
// names, names DOS cuts and names it refuses, drives that are no letter, the root, a target
// whose start-up statement does not fit, a home with a blank. For each: what is on the
// disk afterwards, the message, and the modes of tlv.exe and the batch file.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "install/directory_name.h"
#include "install/tz_seldir.h"
#include "platform/dos_keys.h"
#include "shell/program.h"
#include "support/program_probe.h"
#include "support/temp_home.h"

namespace install {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const std::string kBatch = "@ECHO OFF\r\nPATH C:\\DOS\r\n";
const char* const kCompanions[] = {"zone-fix.com", "tlv.exe", "daykeep.com", "preview.bat",
                                   "cityzone.db"};

struct Disk {
    explicit Disk(const std::string& folder = "HOME") : home(folder) {
        drive.companions(home);
        drive.write(home + "/cityzone.db", Bytes(11041, 0x33));
        ::chmod(drive.path(home + "/tlv.exe").c_str(), 0755);
        drive.write("autoexec.bat", kBatch);
        ::chmod(drive.path("autoexec.bat").c_str(), 0600);
    }
    // Every entry on the drive, as paths below its root.
    std::set<std::string> entries() const {
        std::set<std::string> all;
        for (const auto& e : fs::recursive_directory_iterator(drive.root()))
            all.insert(fs::relative(e.path(), drive.root()).string());
        return all;
    }
    mode_t mode(const std::string& relative) const {
        struct stat info {};
        ::stat(drive.path(relative).c_str(), &info);
        return info.st_mode & 07777;
    }
    std::string home;
    testing_support::TempDrive drive;
};

// Install from the menu: the drive, the directory, F3; then F1 on the start-up batch screen.
struct Installing {
    // With stepFirst, Enter ends the directory's step before F3, and afterStep keeps the help
    // line then.
    Installing(Disk& onDisk, std::string_view drive, std::string_view name, bool stepFirst = false)
        : disk(onDisk) {
        auto& k = host.keyboard;
        k.type("1");
        if (!drive.empty()) k.type(drive);  // over the drive field's letter
        k.byte(dos::kEnter).key(dos::kCtrlEnd);
        for (char c : name) k.byte(static_cast<std::uint8_t>(c));
        if (stepFirst) k.byte(dos::kEnter).then([this] { afterStep = host.display.text(25); });
        k.key(dos::kF3);
        k.then([this] { afterF3 = host.display.text(25); });
    }
    // After F3: the installation stays on its screen when refused (Escape leaves it), then the
    // advice text (a key) and the start-up batch screen, where F1 is pressed after an
    // installation.
    int finish(bool refused) {
        auto& k = host.keyboard;
        if (refused) k.byte(dos::kEscape);
        k.byte(' ');
        k.then([this] { batchHelp = host.display.text(25); });
        if (!refused) k.key(dos::kF1);
        k.then([this] {
            afterF1 = host.display.text(25);
            statementRows = host.display.text(20, 9, 71) + host.display.text(21, 9, 71) +
                            host.display.text(22, 9, 71);
            // The low digit of a few cells' colours on rows 21 and 22, across them.
            for (int row : {21, 22})
                for (int column : {9, 20, 30, 40, 50})
                    rowColours += "0123456789ABCDEF"[host.display.attributeAt(row, column) & 0xF];
        });
        k.byte(dos::kEscape).type("x");
        return program.TLV("");
    }
    Disk& disk;
    platform::Headless host{disk.drive.drives(), disk.drive.path(disk.home)};
    shell::Program program{host.platform};
    std::string afterStep, afterF3, afterF1, statementRows, batchHelp, rowColours;
};

std::string trimmed(std::string s) {
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

void expectInstalledIn(const Disk& disk, const std::string& folder, const std::string& dosName) {
    for (const char* name : kCompanions) {
        if (std::string_view(name) == "preview.bat") continue;
        EXPECT_EQ(disk.drive.read(folder + "/" + name), disk.drive.read(disk.home + "/" + name))
            << name;
    }
    // PREVIEW.BAT names ZONE-FIX in full, so that it runs from any directory.
    const std::string preview =
        "@ECHO OFF\r\n" + dosName + (dosName.ends_with('\\') ? "" : "\\") + "ZONE-FIX /P\r\n";
    EXPECT_EQ(disk.drive.read(folder + (folder.empty() ? "" : "/") + "preview.bat"),
              Bytes(preview.begin(), preview.end()));
    const std::string menu = "@echo off\r\nC:\r\nCD " + dosName + "\r\ntlv\x1A";
    EXPECT_EQ(disk.drive.read(folder + "/TLVMENU.BAT"), Bytes(menu.begin(), menu.end()));
    EXPECT_EQ(disk.mode(folder + "/tlv.exe"), 0755u);  // the program stays a program
}

// A host path of a DOS name below the drive's root.
std::string hostOf(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

TEST(InstallNames, LongNamesAndTheirNeighbours) {
    // 60 characters as DOS makes them: six parts of eight and one of six.
    std::string b60;
    for (int part = 0; part < 6; ++part) b60 += "BBBBBBBB\\";
    b60 += "BBBBBB";
    const std::string b61 = b60 + "B";
    struct Case {
        std::string name;
        std::function<void(Disk&)> setUp;
        bool installs;
        std::string message;  // on the help line after F3 ("" for none)
    };
    const std::vector<Case> table = {
        {b60, nullptr, true, ""},
        {b61, nullptr, false, "too long: at most 60 characters"},
        {b61 + "B", nullptr, false, "too long: at most 60 characters"},
        {b61, [&](Disk& d) { d.drive.write(hostOf(b60), std::string("user's file")); }, false,
         "too long"},
        {b61, [&](Disk& d) { fs::create_directories(d.drive.path(hostOf(b60))); }, false,
         "too long"},
        {b60, [&](Disk& d) { d.drive.write(hostOf(b60), std::string("user's file")); }, false,
         "Cannot make the directory /"},
        {b60, [&](Disk& d) { d.drive.write(hostOf(b60), std::string("user's file")); }, false,
         "/BBBBBB: a file of that name is there"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(std::to_string(c.name.size()) + " characters");
        Disk disk;
        fs::create_directories(disk.drive.path(hostOf(b60.substr(0, b60.rfind('\\')))));
        if (c.setUp) c.setUp(disk);
        const std::string b60Host = hostOf(b60);
        const auto before = disk.entries();
        const Bytes userFile =
            disk.drive.exists(b60Host) && !fs::is_directory(disk.drive.path(b60Host))
                ? disk.drive.read(b60Host)
                : Bytes{};
        Installing run(disk, "", c.name);
        EXPECT_EQ(run.finish(!c.installs), 0);
        if (!c.message.empty()) {
            EXPECT_NE(run.afterF3.find(c.message), std::string::npos) << run.afterF3;
        }
        if (c.installs) {
            expectInstalledIn(disk, hostOf(c.name), "C:\\" + c.name);
            EXPECT_EQ(shell::ProgramProbe::homeDirectory(run.program), "C:\\" + c.name);
        } else {
            EXPECT_EQ(disk.entries(), before);  // nothing made, nothing written over
            EXPECT_EQ(shell::ProgramProbe::homeDirectory(run.program), "C:\\HOME");
            if (!userFile.empty()) {
                EXPECT_EQ(disk.drive.read(b60Host), userFile);
            }
        }
    }
}

// Names as DOS makes them: each part cut to 8 characters and an extension of 3, said on the
// help line at the directory's step, and the same name made, in the menu batch file and in the
// start-up statement.
TEST(InstallNames, NamesAsDosMakesThem) {
    struct Case {
        std::string typed, made, note;
    };
    const Case table[] = {
        {"TOLVANESOFT", "TOLVANES", "Note: -- DOS names it C:\\TOLVANES"},
        {"LONGNAME.TEXT", "LONGNAME.TEX", "Note: -- DOS names it C:\\LONGNAME.TEX"},
        {"UTILS\\TOLVANE.2026", "UTILS\\TOLVANE.202",
         "Note: -- DOS names it C:\\UTILS\\TOLVANE.202"},
        {"TARNWELL.", "TARNWELL", "Note: -- DOS names it C:\\TARNWELL"},
        {std::string(60, 'T'), "TTTTTTTT", "Note: -- DOS names it C:\\TTTTTTTT"},
        // The target path ends at the first blank, as DOS would end the name.
        {"MY TIME", "MY", "Note: -- DOS names it C:\\MY"},
        {"UTILS\\TZ FILES", "UTILS\\TZ", "Note: -- DOS names it C:\\UTILS\\TZ"},
        {"TARNWELL", "TARNWELL", ""},
        {"A.B", "A.B", ""},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(dosDirectoryName(c.typed.substr(0, c.typed.find(' '))), c.made);
        Disk disk;
        fs::create_directories(disk.drive.path("UTILS"));
        Installing run(disk, "", c.typed, true);
        EXPECT_EQ(run.finish(false), 0);
        EXPECT_EQ(trimmed(run.afterStep), c.note);
        expectInstalledIn(disk, hostOf(c.made), "C:\\" + c.made);
        const Bytes file = disk.drive.read("autoexec.bat");
        const std::string edited(file.begin(), file.end());
        const std::string statement = "C:\\" + c.made + "\\zone-fix C:\\" + c.made + "\r\n";
        EXPECT_NE(edited.find(statement), std::string::npos) << edited;
    }
}

TEST(InstallNames, NamesAndDrivesDosRefuses) {
    struct Case {
        std::string drive, name, message;
    };
    std::vector<Case> table;
    for (char c : std::string("\"*+,/:;<=>?[]|"))
        table.push_back(
            {"", std::string("A") + c + "B", std::string("cannot hold the character ") + c});
    table.push_back({"", "..", "is no directory name DOS allows"});
    table.push_back({"", "A\\..\\..", "is no directory name DOS allows"});
    table.push_back({"", "A\\\\B", "cannot be empty between backslashes"});
    table.push_back({"", "A.B.C", "\"A.B.C\" has a second dot: DOS allows one."});
    table.push_back({"", ".EXT", "\".EXT\" is no directory name DOS allows."});
    for (const char* device :
         {"CON", "PRN", "AUX", "NUL", "COM1", "COM4", "COM9", "LPT1", "LPT3", "LPT9", "CLOCK$"})
        table.push_back(
            {"", std::string(device), std::string(device) + " is the name of a DOS device"});
    table.push_back({"", "UTILS\\NUL.TXT", "NUL is the name of a DOS device"});
    table.push_back({"", "clock$.dat", "CLOCK$ is the name of a DOS device"});
    table.push_back({"", "UTILS\\COM5\\X", "COM5 is the name of a DOS device"});
    table.push_back({"", "LPT7.TXT", "LPT7 is the name of a DOS device"});
    table.push_back({"", "A%B", "cannot hold the character %"});
    table.push_back({"", "CAF\x90", "cannot hold the character \x90"});  // É in code page 437
    for (const auto& c : table) {
        SCOPED_TRACE("drive '" + c.drive + "', name " + c.name);
        Disk disk;
        const auto before = disk.entries();
        Installing run(disk, c.drive, c.name);
        EXPECT_EQ(run.finish(true), 0);
        EXPECT_NE(run.afterF3.find(c.message), std::string::npos) << run.afterF3;
        EXPECT_GE(run.host.console.beeps(), 1);
        EXPECT_EQ(disk.entries(), before);
    }
}

TEST(InstallNames, TheRootTheStatementABlankAndAccents) {
    {
        SCOPED_TRACE("the root");
        Disk disk;
        Installing run(disk, "", "");
        EXPECT_EQ(run.finish(false), 0);
        expectInstalledIn(disk, "", "C:\\");
        EXPECT_EQ(trimmed(run.statementRows).substr(0, 15), "C:\\zone-fix C:\\");
        const Bytes file = disk.drive.read("autoexec.bat");
        const std::string edited(file.begin(), file.end());
        EXPECT_NE(edited.find("\r\nC:\\zone-fix C:\\\r\n"), std::string::npos) << edited;
        EXPECT_EQ(disk.mode("autoexec.bat"), 0600u);  // the batch file keeps its mode
        EXPECT_EQ(disk.drive.read("autoexec.DAY"), Bytes(kBatch.begin(), kBatch.end()));
    }
    {
        SCOPED_TRACE("a statement too long for the batch record");
        Disk disk;
        fs::create_directories(disk.drive.path("UTILS/TOLVANE/TARNWELL"));
        const std::string target = "UTILS\\TOLVANE\\TARNWELL\\2";
        Installing run(disk, "", target);
        EXPECT_EQ(run.finish(false), 0);
        expectInstalledIn(disk, "UTILS/TOLVANE/TARNWELL/2", "C:\\" + target);
        const std::string line = "C:\\" + target + "\\zone-fix C:\\" + target;
        EXPECT_EQ(line.size(), 64u);
        // The field shows what the batch record holds, the rows below keep their own text.
        EXPECT_EQ(run.statementRows.substr(0, 63), line.substr(0, 63));
        EXPECT_EQ(run.statementRows.substr(63),
                  "Press [F1] now and we will add this for you... Or you may add  "
                  "it yourself by pressing [Escape] to exit WITHOUT changing.     ");
        EXPECT_EQ(run.rowColours, "CCCCCFFFFF");
        EXPECT_EQ(trimmed(run.afterF1), "The line is too long for the batch file: add it by hand.");
        EXPECT_GE(run.host.console.beeps(), 1);
        EXPECT_EQ(disk.drive.read("autoexec.bat"), Bytes(kBatch.begin(), kBatch.end()));
        EXPECT_FALSE(disk.drive.exists("autoexec.DAY"));
    }
    {
        SCOPED_TRACE("the longest statement that fits");
        Disk disk;
        fs::create_directories(disk.drive.path("UTILS/TOLVANE/TARNWEL"));
        Installing run(disk, "", "UTILS\\TOLVANE\\TARNWEL\\2");
        EXPECT_EQ(run.finish(false), 0);
        const Bytes file = disk.drive.read("autoexec.bat");
        const std::string edited(file.begin(), file.end());
        EXPECT_NE(edited.find("C:\\UTILS\\TOLVANE\\TARNWEL\\2\\zone-fix "
                              "C:\\UTILS\\TOLVANE\\TARNWEL\\2\r\n"),
                  std::string::npos)
            << edited;
    }
    {
        SCOPED_TRACE("a home with a blank");
        Disk disk("MY HOME");
        Installing run(disk, "", "TARNWELL");
        EXPECT_EQ(run.finish(false), 0);
        expectInstalledIn(disk, "TARNWELL", "C:\\TARNWELL");
    }
}

// The user's rule goes with the installation: the home's localdst.db is copied into a directory
// that has none, a directory's own is kept, and the start-up batch screen's first help line
// names the one in force.
TEST(InstallNames, TheRuleGoesWithTheInstallation) {
    const std::string home(536, 'h'), own(536, 'o');
    struct Case {
        const char* what;
        bool homeHasOne, targetHasOne, installs;
        std::string inTarget;  // what TARNWELL/localdst.db holds after ("" for none)
        std::string help;
    };
    const Case table[] = {
        {"copied", true, false, true, home,
         "In force: the home's LOCALDST.DB, now also in C:\\TARNWELL."},
        {"the target's own kept", true, true, true, own,
         "In force: C:\\TARNWELL's own LOCALDST.DB (the home's not copied)."},
        {"the target's own, none at home", false, true, true, own,
         "In force: C:\\TARNWELL's own LOCALDST.DB (the home's not copied)."},
        {"none anywhere", false, false, true, "",
         "No LOCALDST.DB in C:\\TARNWELL: ZONE-FIX takes the default rule."},
        {"not installed: the home's", true, false, false, "",
         "In force: the LOCALDST.DB in C:\\HOME."},
        {"not installed, none at home", false, false, false, "",
         "No LOCALDST.DB in C:\\HOME: ZONE-FIX takes the default rule."},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        Disk disk;
        if (c.homeHasOne) disk.drive.write("HOME/localdst.db", home);
        if (c.targetHasOne) disk.drive.write("TARNWELL/localdst.db", own);
        Installing run(disk, "", c.installs ? "TARNWELL" : "A|B");
        EXPECT_EQ(run.finish(!c.installs), 0);
        EXPECT_EQ(trimmed(run.batchHelp), c.help);
        if (c.inTarget.empty()) {
            EXPECT_FALSE(disk.drive.exists("TARNWELL/localdst.db"));
        } else {
            EXPECT_EQ(disk.drive.read("TARNWELL/localdst.db"),
                      Bytes(c.inTarget.begin(), c.inTarget.end()));
        }
        if (c.homeHasOne) {
            EXPECT_EQ(disk.drive.read("HOME/localdst.db"), Bytes(home.begin(), home.end()));
        }
    }
    {
        // (Refused: the program runs from there.)
        SCOPED_TRACE("an installation into the home itself");
        Disk disk;
        disk.drive.write("HOME/localdst.db", home);
        Installing run(disk, "", "HOME");
        EXPECT_EQ(run.finish(true), 0);
        EXPECT_EQ(trimmed(run.batchHelp), "In force: the LOCALDST.DB in C:\\HOME.");
        EXPECT_EQ(disk.drive.read("HOME/localdst.db"), Bytes(home.begin(), home.end()));
    }
}

// Where the start made up the home's drive (a home on no DOS drive), the installation starts
// at C:, the drive DOS boots from; otherwise at the current drive.
TEST(InstallNames, TheDriveFieldStartsWhereDosBoots) {
    for (bool madeUp : {false, true}) {
        SCOPED_TRACE(madeUp ? "a made-up home drive" : "the home's own drive");
        testing_support::TempDrive c, d;
        d.companions("HOME");
        platform::DriveMap drives;
        drives.map('C', c.root());
        drives.map('D', d.root());
        platform::Headless host{drives, d.path("HOME")};
        shell::Program program{host.platform};
        if (madeUp) program.startInstallation({.drive = 'C', .hostsOwn = false});
        std::string field;
        host.keyboard.type("1").then([&] { field = host.display.text(17, 35, 35); });
        host.keyboard.key(dos::kF3).byte(' ').byte(dos::kEscape).type("x");
        EXPECT_EQ(program.TLV(""), 0);
        EXPECT_EQ(field, madeUp ? "C" : "D");
        EXPECT_EQ((madeUp ? c : d).exists("TARNWELL/zone-fix.com"), true);
        EXPECT_EQ((madeUp ? d : c).exists("TARNWELL"), false);
    }
}

// The drive field takes letters only; a drive that is no letter (as the program's current
// drive could be handed in) is refused before anything is made.
TEST(InstallNames, ADriveThatIsNoLetter) {
    for (char drive : {' ', '1'}) {
        Disk disk;
        const auto before = disk.entries();
        platform::Headless host{disk.drive.drives(), disk.drive.path("HOME")};
        screen::ScreenService service{host.platform};
        TzSelDir screen{service};
        rules::InstallPaths paths;
        host.keyboard.key(dos::kF3);
        host.keyboard.then([&] {
            EXPECT_NE(host.display.text(25).find("The drive must be a letter, A to Z."),
                      std::string::npos)
                << host.display.text(25);
        });
        host.keyboard.byte(dos::kEscape);
        EXPECT_NE(screen.TZSELDIR(paths, drive), kInstalled);
        EXPECT_EQ(disk.entries(), before) << "drive '" << drive << "'";
    }
}

TEST(InstallNames, RefusedTargetsOneByOne) {
    EXPECT_FALSE(refusedTarget('C', "TARNWELL"));
    EXPECT_FALSE(refusedTarget('c', "UTILS\\TOLVANE"));
    EXPECT_FALSE(refusedTarget('C', ""));  // the root
    EXPECT_FALSE(refusedTarget('C', "A&B'C$(D)~F!G#H@I{J}K^L`M-N_O.TXT"));
    EXPECT_FALSE(refusedTarget('C', std::string(61, 'X')));  // cut to eight
    EXPECT_FALSE(refusedTarget('C', "CONFIG\\COM0\\LPT10.TXT"));
    EXPECT_FALSE(refusedTarget('C', "CLOCK\\CLOCKS$\\CONSOLE"));
    EXPECT_TRUE(refusedTarget('C', "A%B"));
    EXPECT_TRUE(refusedTarget('C',
                              "A\x01"
                              "B"));
    EXPECT_TRUE(refusedTarget('C',
                              "A\x1F"
                              "B"));
    EXPECT_TRUE(refusedTarget('C', "\\TARNWELL"));
    EXPECT_TRUE(refusedTarget('C', "TARNWELL\\"));
    EXPECT_TRUE(refusedTarget('C', "."));
    EXPECT_TRUE(refusedTarget('C', "..."));
    EXPECT_TRUE(refusedTarget('@', "TARNWELL"));
    EXPECT_TRUE(refusedTarget('[', "TARNWELL"));
}

}  // namespace
}  // namespace install
