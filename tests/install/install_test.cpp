// The installation screens on the headless platform, in a temporary folder mapped as C:.
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "install/fit_message.h"
#include "install/tz_instl2.h"
#include "install/tz_seldir.h"
#include "install/tz_when.h"
#include "platform/dos_keys.h"
#include "shell/program.h"
#include "support/golden_screen.h"
#include "support/program_probe.h"
#include "support/temp_home.h"

namespace install {
namespace {

using namespace std::chrono_literals;

struct InstallBench {
    InstallBench() {
        drive.companions("HOME");
        for (const rules::PathSlot k : rules::kFileSlots)
            paths.setPath(k, "C:\\HOME\\" + std::string(shell::companionFile(k)));
        paths.setPath(rules::PathSlot::kMark, "");
    }
    int run() { return screen.TZSELDIR(paths, 'C'); }
    platform::HeadlessKeyboard& keys() { return host->keyboard; }

    testing_support::TempDrive drive;
    std::unique_ptr<platform::Headless> host =
        std::make_unique<platform::Headless>(drive.drives(), drive.path("HOME"));
    screen::ScreenService service{host->platform};
    TzSelDir screen{service};
    rules::InstallPaths paths;
};

TEST(Installation, IntoTarnwell) {
    InstallBench b;
    b.keys().key(dos::kF3);
    EXPECT_EQ(b.run(), kInstalled);
    for (const char* name : {"zone-fix.com", "tlv.exe", "daykeep.com", "cityzone.db"})
        EXPECT_EQ(b.drive.read(std::string("TARNWELL/") + name),
                  b.drive.read(std::string("HOME/") + name))
            << name;
    // PREVIEW.BAT is written for the directory: it runs ZONE-FIX by its full name.
    const std::string preview = "@ECHO OFF\r\nC:\\TARNWELL\\ZONE-FIX /P\r\n";
    EXPECT_EQ(b.drive.read("TARNWELL/preview.bat"),
              std::vector<std::uint8_t>(preview.begin(), preview.end()));
    EXPECT_EQ(b.drive.read("TARNWELL/TLVMENU.BAT"),
              (std::vector<std::uint8_t>{'@',  'e',  'c',  'h',  'o',  ' ',  'o', 'f', 'f',
                                         '\r', '\n', 'C',  ':',  '\r', '\n', 'C', 'D', ' ',
                                         'C',  ':',  '\\', 'T',  'A',  'R',  'N', 'W', 'E',
                                         'L',  'L',  '\r', '\n', 't',  'l',  'v', 0x1A}));
    EXPECT_FALSE(std::filesystem::exists(b.drive.path("TARNWELL/TLV.COM")));
    for (const rules::PathSlot k : rules::kFileSlots) {
        EXPECT_EQ(b.paths.path(k), "C:\\TARNWELL") << rules::slotNumber(k);
        EXPECT_EQ(b.paths.slot(k)[64], ' ') << rules::slotNumber(k);
        EXPECT_EQ(b.paths.slot(k)[79], ' ') << rules::slotNumber(k);
    }
    EXPECT_EQ(b.paths.slot(rules::PathSlot::kMark)[0], 0xFF);
    EXPECT_EQ(b.host->files.currentDirectory('C'), "TARNWELL");
}

// A Linux home keeps the program's DOS build beside tlv.exe (the link to the Linux program):
// the installation's tlv.exe is the DOS build. A tlv.exe there that is a link is replaced, and
// what it led to is left alone; an earlier installer's TLV.COM notice is deleted, and a
// TLV.COM of the user's own is kept.
TEST(Installation, TheDosBuildBecomesTheInstallationsTlvExe) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        bool targetLinkExists;
        std::string oldCom;  // "" for none
        bool comRemains;
    };
    const Case cases[] = {
        {"plain", false, "", false},
        {"a link in the target", true, "", false},
        {"an old notice", false, std::string("\xB4\x40TLV.COM NOTICE:\0TLV runs on", 28), false},
        {"the user's own TLV.COM", false, "\xB4\x4C\xCD\x21", true},
    };
    for (const Case& c : cases) {
        InstallBench b;
        b.drive.write("HOME/tlvdos.exe", "MZ the DOS build");
        fs::create_directories(b.drive.path("TARNWELL"));
        if (c.targetLinkExists) {
            b.drive.write("LINUX/tlv", "the Linux program");
            fs::create_symlink(b.drive.path("LINUX/tlv"), b.drive.path("TARNWELL/tlv.exe"));
        }
        if (!c.oldCom.empty()) b.drive.write("TARNWELL/TLV.COM", c.oldCom);
        b.keys().key(dos::kF3).key(dos::kF3);
        EXPECT_EQ(b.run(), kInstalled) << c.name;
        EXPECT_FALSE(fs::is_symlink(b.drive.path("TARNWELL/tlv.exe"))) << c.name;
        EXPECT_EQ(b.drive.read("TARNWELL/tlv.exe"), b.drive.read("HOME/tlvdos.exe")) << c.name;
        if (c.targetLinkExists) {
            const std::string linux = "the Linux program";
            EXPECT_EQ(b.drive.read("LINUX/tlv"),
                      std::vector<std::uint8_t>(linux.begin(), linux.end()))
                << c.name;
        }
        EXPECT_EQ(fs::exists(b.drive.path("TARNWELL/TLV.COM")), c.comRemains) << c.name;
    }
}

// A home whose companions are links (as tlv --home makes tlv.exe, a link to the program):
// each copy is a file of its own under the name it was copied by, holding what the link led to.
TEST(Installation, CompanionsThatAreLinksAreCopiedByTheirNames) {
    InstallBench b;
    namespace fs = std::filesystem;
    for (const char* name : {"zone-fix.com", "tlv.exe", "daykeep.com", "preview.bat"}) {
        b.drive.write(std::string("SHARE/") + name + ".real", std::string("bytes of ") + name);
        fs::remove(b.drive.path(std::string("HOME/") + name));
        fs::create_symlink(b.drive.path(std::string("SHARE/") + name + ".real"),
                           b.drive.path(std::string("HOME/") + name));
    }
    b.keys().key(dos::kF3);
    EXPECT_EQ(b.run(), kInstalled);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(b.drive.path("TARNWELL/preview.bat"))));
    for (const char* name : {"zone-fix.com", "tlv.exe", "daykeep.com"}) {
        const fs::path copy = b.drive.path(std::string("TARNWELL/") + name);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(copy))) << name;
        const std::string text = std::string("bytes of ") + name;
        EXPECT_EQ(b.drive.read(std::string("TARNWELL/") + name),
                  std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    EXPECT_FALSE(b.drive.exists("TARNWELL/tlv.exe.real"));
}

// With the host's own drives, the first visit says where the directory will be on the host
// (C: is the host's root then); a later visit, or drives placed elsewhere, says nothing.
TEST(Installation, TheFirstVisitSaysWhereTheDirectoryWillBeOnTheHost) {
    for (bool placed : {false, true}) {
        InstallBench b;
        b.screen.drivesAreHostsOwn(!placed);
        std::vector<std::string> lines;
        auto look = [&] { lines.push_back(b.host->display.text(25)); };
        b.keys().then(look).byte(dos::kEscape);
        EXPECT_NE(b.run(), kInstalled);
        b.keys().then(look).byte(dos::kEscape);
        EXPECT_NE(b.run(), kInstalled);
        ASSERT_EQ(lines.size(), 2u);
        const std::string there =
            (std::filesystem::canonical(b.drive.root()) / "TARNWELL").string();
        // Within the help line's 80 columns: a long host path gives up its middle.
        const std::string note =
            fitMessage("Note: -- C:\\TARNWELL will be ", there, " here (TLV_DRIVE_C moves C:)");
        EXPECT_EQ(lines[0].substr(0, lines[0].find_last_not_of(' ') + 1), placed ? "" : note);
        EXPECT_TRUE(placed ||
                    note.find("TARNWELL here (TLV_DRIVE_C moves C:)") != std::string::npos);
        EXPECT_EQ(lines[1].find_first_not_of(' '), std::string::npos) << lines[1];
    }
}

// With the drives mapped, the directory screen says nothing of the host on its help line.
TEST(Installation, TheDirectoryScreenAsItIsLaidOut) {
    InstallBench b;
    b.screen.drivesAreHostsOwn(false);
    b.keys().pause(1s);
    EXPECT_THROW(b.run(), platform::TerminalGone);
    testing_support::expectGoldenScreen(b.host->display, "install_directory");
}

// A copy never grants more than its source had: set-user-ID, set-group-ID and sticky bits
// stay behind (installed by root, a user's 6755 file would otherwise run as root).
TEST(Installation, CopiesKeepNoSetIdBits) {
    InstallBench b;
    ::chmod(b.drive.path("HOME/zone-fix.com").c_str(), 06755);
    ::chmod(b.drive.path("HOME/daykeep.com").c_str(), 01644);
    b.keys().key(dos::kF3);
    EXPECT_EQ(b.run(), kInstalled);
    struct stat info {};
    ASSERT_EQ(::stat(b.drive.path("TARNWELL/zone-fix.com").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    ASSERT_EQ(::stat(b.drive.path("TARNWELL/daykeep.com").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// A large companion is streamed, never held whole in memory: copying 256 MB grows the
// process's peak memory by far less than that.
TEST(Installation, ALargeCompanionIsStreamed) {
    InstallBench b;
    constexpr std::uintmax_t kSize = 256u << 20;
    std::filesystem::resize_file(b.drive.path("HOME/daykeep.com"), kSize);
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    b.keys().key(dos::kF3);
    EXPECT_EQ(b.run(), kInstalled);
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(std::filesystem::file_size(b.drive.path("TARNWELL/daykeep.com")), kSize);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more at the peak";
}

// Also where DOS gives the folder the attributes 30h (directory and archive), as DOSBox does,
// and refuses to make it with 5.
TEST(Installation, IntoAnExistingDirectoryWithANote) {
    for (const bool dos : {false, true}) {
        InstallBench b;
        if (dos) b.host->files.answerAsDos();
        std::filesystem::create_directories(b.drive.path("TARNWELL"));
        b.keys().byte(dos::kEnter).byte(dos::kEnter);  // through the drive field to the directory
        EXPECT_THROW(b.run(), platform::TerminalGone);
        EXPECT_EQ(
            b.host->display.text(25),
            "Note: -- C:\\TARNWELL Already Exists, Press [F3] if you wish to continue.        ")
            << dos;
        InstallBench again;
        if (dos) again.host->files.answerAsDos();
        std::filesystem::create_directories(again.drive.path("TARNWELL"));
        again.keys().byte(dos::kEnter).byte(dos::kEnter).key(dos::kF3);
        EXPECT_EQ(again.run(), kInstalled) << dos;
        EXPECT_TRUE(again.drive.exists("TARNWELL/tlv.exe")) << dos;
    }
}

TEST(Installation, ADirectoryThatCannotBeMadeSaysSoAndMovesNothing) {
    InstallBench b;
    b.host->files.injectFault(platform::FileOperation::kMakeDirectory);
    b.keys().key(dos::kF3);
    EXPECT_THROW(b.run(), platform::TerminalGone);
    // The host's folder, which the user can look at.
    const std::string host = (std::filesystem::canonical(b.drive.root()) / "TARNWELL").string();
    EXPECT_EQ(b.host->display.text(25).substr(0, 26 + host.size()),
              "Cannot make the directory " + host);
    EXPECT_EQ(b.host->console.beeps(), 1);
    EXPECT_EQ(b.paths.path(rules::PathSlot::kZoneFix), "C:\\HOME\\zone-fix.com");
    b.keys().byte(dos::kEscape);
    EXPECT_NE(b.run(), kInstalled);
    EXPECT_EQ(b.host->files.currentDirectory('C'), "HOME");
}

TEST(Installation, AFailedCopyLeavesThePathsAndTheHome) {
    InstallBench b;
    b.host->files.injectFault(platform::FileOperation::kRename);  // every copy's last step
    b.keys().key(dos::kF3).byte(dos::kEscape);
    EXPECT_NE(b.run(), kInstalled);
    EXPECT_EQ(b.paths.path(rules::PathSlot::kCityTable), "C:\\HOME\\cityzone.db");
    EXPECT_EQ(b.paths.slot(rules::PathSlot::kMark)[0], 0);
    EXPECT_EQ(b.host->files.currentDirectory('C'), "HOME");
}

TEST(Installation, ANameWithShellCharactersIsOnlyAName) {
    for (const std::string name : {"A&B", "X'RM", "$(X)", "`ID`", "!X!~1"}) {
        InstallBench b;
        b.keys().byte(dos::kEnter).key(dos::kCtrlEnd).type(name).key(dos::kF3);
        EXPECT_EQ(b.run(), kInstalled) << name;
        EXPECT_TRUE(b.drive.exists(name + "/tlv.exe")) << name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(b.drive.root()), {}), 2)
            << name;
    }
}

TEST(Installation, EscapeCreatesNothing) {
    InstallBench b;
    b.keys().byte(dos::kEscape);
    EXPECT_NE(b.run(), kInstalled);
    EXPECT_FALSE(b.drive.exists("TARNWELL"));
}

// The directory the program runs from (in any case, or through a link) and a Linux home are
// refused before anything is copied: the DOS build would replace the home's tlv.exe.
TEST(Installation, IntoTheHomeOrALinuxHomeIsRefused) {
    namespace fs = std::filesystem;
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"HOME", "Cannot install into C:\\HOME: tlv runs from there"},
        {"home", "Cannot install into C:\\HOME: tlv runs from there"},
        {"ALIAS", "Cannot install into C:\\ALIAS: tlv runs from there"},
        {"LINUX", "Cannot install into C:\\LINUX: a Linux tlv home (it has tlvdos.exe)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        InstallBench b;
        fs::create_directory_symlink("HOME", b.drive.path("ALIAS"));
        b.drive.companions("LINUX");
        b.drive.write("LINUX/tlvdos.exe", "MZ");
        const auto listing = [&](const char* folder) {
            std::vector<std::pair<std::string, std::uintmax_t>> files;
            for (const auto& entry : fs::directory_iterator(b.drive.path(folder)))
                files.emplace_back(entry.path().filename().string(),
                                   entry.is_regular_file() ? entry.file_size() : 0);
            std::sort(files.begin(), files.end());
            return files;
        };
        const auto home = listing("HOME"), linux = listing("LINUX");
        const auto program = b.drive.read("HOME/tlv.exe");
        b.keys().byte(dos::kEnter).key(dos::kCtrlEnd).type(c.typed).key(dos::kF3);
        EXPECT_THROW(b.run(), platform::TerminalGone);
        EXPECT_EQ(b.host->display.text(25).substr(0, std::string(c.message).size()), c.message);
        EXPECT_EQ(b.host->console.beeps(), 1);
        EXPECT_EQ(listing("HOME"), home);
        EXPECT_EQ(listing("LINUX"), linux);
        EXPECT_EQ(b.drive.read("HOME/tlv.exe"), program);
        EXPECT_EQ(b.paths.path(rules::PathSlot::kZoneFix), "C:\\HOME\\zone-fix.com");
        EXPECT_EQ(b.host->files.currentDirectory('C'), "HOME");
    }
}

TEST(Installation, DriveWarnings) {
    struct Case {
        char letter;
        bool warned;
    };
    for (const Case c : {Case{'C', false}, Case{'Q', true}}) {
        InstallBench b;
        b.keys().byte(static_cast<std::uint8_t>(c.letter));  // fills the field: the check follows
        EXPECT_THROW(b.run(), platform::TerminalGone);
        EXPECT_EQ(b.host->display.text(25).starts_with(std::string("Warning -- ") + c.letter +
                                                       ": is NOT a Hard Drive."),
                  c.warned)
            << c.letter;
        EXPECT_EQ(b.host->console.beeps(), c.warned ? 1 : 0);
    }
}

TEST(Installation, TheMenuMovesItsHomeAndFindsTheCompanionsThere) {
    testing_support::TempDrive drive;
    drive.companions("HOME");
    platform::Headless host(drive.drives(), drive.path("HOME"));
    shell::Program program(host.platform);
    // Install, skip the advice text with a key, leave the batch screen, then leave the menu.
    host.keyboard.type("1").key(dos::kF3).byte(' ').byte(dos::kEscape).byte(dos::kEscape);
    EXPECT_EQ(program.TLV(""), 0);
    EXPECT_EQ(shell::ProgramProbe::homeDirectory(program), "C:\\TARNWELL");
    EXPECT_EQ(shell::ProgramProbe::installPaths(program).path(rules::PathSlot::kCityTable),
              "C:\\TARNWELL\\cityzone.db");
}

TEST(AdviceText, ItsLayout) {
    const std::string text = adviceText();
    EXPECT_EQ(text.size(), 1696u);
    EXPECT_EQ(text.find('~'), std::string::npos);
    platform::Headless host;
    host.keyboard.byte('k');
    TZWHEN(host.platform);
    EXPECT_TRUE(host.keyboard.empty());  // the key was used up
    testing_support::expectGoldenScreen(host.display, "install_advice");
}

TEST(AdviceText, WithoutAKeyTheWaitIsAMinute) {
    platform::Headless host;
    host.keyboard.pause(120s);
    TZWHEN(host.platform);
    EXPECT_NEAR(std::chrono::duration<double>(host.keyboard.waited()).count(), 60.0, 0.2);
}

// The start-up batch screen over a folder mapped as C: that holds an AUTOEXEC.BAT.
struct BatchScreenBench {
    BatchScreenBench() {
        drive.write("autoexec.bat", "@ECHO OFF\r\n");
        paths.setPath(rules::PathSlot::kZoneFix, "C:\\TARNWELL\\zone-fix.com");
    }
    testing_support::TempDrive drive;
    platform::Headless host{drive.drives(), drive.root()};
    screen::ScreenService service{host.platform};
    TzInstl2 screen{service};
    rules::InstallPaths paths;
};

TEST(BatchScreen, F1EditsTheNamedFileAndShowsTheMessage) {
    BatchScreenBench b;
    b.host.keyboard.byte(' ').key(dos::kF1).key(dos::kF1);
    EXPECT_THROW(b.screen.TZINSTL2(b.paths), platform::TerminalGone);
    EXPECT_EQ(b.host.display.text(20, 9, 40), "C:\\TARNWELL\\zone-fix C:\\TARNWELL");
    EXPECT_EQ(b.host.display.text(19, 51, 65), "c:\\autoexec.bat");
    // The second F1 is refused: its message is on the help line, with a beep.
    EXPECT_NE(b.host.display.text(25).find("Already Exists"), std::string::npos);
    EXPECT_EQ(b.host.console.beeps(), 1);
    EXPECT_TRUE(b.drive.exists("autoexec.DAY"));
}

TEST(BatchScreen, AsItIsLaidOut) {
    BatchScreenBench b;
    b.host.keyboard.byte(' ').pause(1s);
    EXPECT_THROW(b.screen.TZINSTL2(b.paths), platform::TerminalGone);
    testing_support::expectGoldenScreen(b.host.display, "install_batch");
}

TEST(BatchScreen, EscapeTouchesNoFile) {
    BatchScreenBench b;
    b.host.keyboard.byte(' ').byte(dos::kEscape);
    b.screen.TZINSTL2(b.paths);
    EXPECT_FALSE(b.drive.exists("autoexec.DAY"));
}

}  // namespace
}  // namespace install
