// The whole program on a real temporary disk that misbehaves as real disks do: files that cannot
// be read, FIFOs where files should be, symbolic links (inside the drive and out of it), read-only
// files, the leftovers of killed saves. One row a case: what the files hold afterwards, what the
// help line says, and that the program goes on to a normal end.
//
// Rows about rights only mean something to a process without CAP_DAC_OVERRIDE; as root they
// are skipped here and run by the test that drops that right (see tests/CMakeLists.txt).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos_keys.h"
#include "rules/city_file.h"
#include "shell/program.h"
#include "support/temp_home.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing_support::TempDrive;

// Two bytes for each of the 21 slots that cityFile sets come to 42, which is where the records
// begin.
constexpr std::size_t kCity1 = 42;  // where city 1's record starts in the file

// Builds the same bytes on each call, so a check can compare the file on disk with a fresh copy
// and see that nothing was written. The cities differ only in name, and a single changed byte is
// therefore the work of the program.
Bytes cityFile() {
    rules::CityTable table;
    // Slot n holds city n, so the first row of the cities screen is CITY 1, the record that the
    // checks read.
    for (int slot = 1; slot <= 21; ++slot) table.setSlot(slot, static_cast<std::int16_t>(slot));
    for (int n = 1; n <= 250; ++n) {
        rules::CityRecord city;
        // Words 0, 1 and 2 are the month, ordinal and weekday that the case about words out of
        // range alters, at bytes 0, 2 and 4 of the record.
        const std::int16_t rule[10] = {3, 5, 1, 2, 0, 10, 5, 1, 3, 0};
        for (int w = 0; w < 10; ++w) city.setRule(w, rule[w]);
        // The offset is kept in hundredths: 100 is shown as +1.00 and stored as the bytes 100, 0
        // at positions 20 and 21 of the record.
        city.setOffset(100);
        // Start from 'Y', because the cases press the space bar to turn it over and then look for
        // 'N' in the saved file.
        city.setObserve('Y');
        city.setName("CITY " + std::to_string(n));
        table.setCity(n, city);
    }
    // The file is the first 11041 bytes of the table, the same length that the symlink case
    // expects after a save.
    return Bytes(table.bytes.begin(), table.bytes.begin() + 11041);
}

// Two lines ended by CR LF. The edited copy must have its new "set tz" line between them, while
// the backup must match these bytes exactly.
const Bytes kBatch = {'@', 'E', 'C', 'H', 'O', ' ', 'O', 'F',  'F',  '\r', '\n',
                      'P', 'A', 'T', 'H', ' ', 'C', ':', '\\', '\r', '\n'};

// Whether this process reads files whatever their permissions say (root, normally).
bool overridesPermissions() {
    // Tries the right out instead of asking for the user id, since a root process may have lost
    // the capability and another may hold it.
    TempDrive drive;
    drive.write("probe", std::string("x"));
    ::chmod(drive.path("probe").c_str(), 0);
    // Mode 0 refuses even the owner, so an open that succeeds means permissions do not bind this
    // process.
    const int fd = ::open(drive.path("probe").c_str(), O_RDONLY);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

// One disk with the program on it, fresh for each case. Members are built in the order declared
// and host needs drive, as program needs host, so the order of the three must stay. The
// constructor's body runs after them: the files appear once program exists but before TLV is
// called.
struct DiskRun {
    DiskRun() {
        drive.companions("HOME", false);
        // The known table has to be on the disk here, as several checks compare the file with
        // cityFile() byte for byte.
        drive.write("HOME/cityzone.db", cityFile());
        drive.write("autoexec.bat", kBatch);
    }
    TempDrive drive;
    TempDrive outside;  // a folder on no drive
    platform::Headless host{drive.drives(), drive.path("HOME")};
    Program program{host.platform};

    // Keys are queued before the program runs and are used up by TLV. A callback given to then()
    // takes its place in that queue, so it runs in the middle of the program, once the keys ahead
    // of it are taken.
    platform::HeadlessKeyboard& keys() { return host.keyboard; }
    std::string helpLine() const { return host.display.text(25); }
    fs::path at(const std::string& relative) const { return drive.path(relative); }
    // An empty name means the root of the drive. The body needs the leading :: because a plain
    // chmod would find this member again, turn the C string back into a std::string and call
    // itself without end.
    void chmod(const std::string& relative, mode_t mode) const {
        ::chmod(at(relative).c_str(), mode);
    }
    // Puts a FIFO where the file was.
    void fifo(const std::string& relative) const {
        // mkfifo fails on a name that exists, so the file has to go first.
        fs::remove(at(relative));
        ::mkfifo(at(relative).c_str(), 0644);
    }
    // Moves the file to `target` and leaves a symbolic link to it in its place.
    void link(const std::string& relative, const fs::path& target) const {
        // rename does not create missing folders, so the target's parent is made beforehand.
        fs::create_directories(target.parent_path());
        // Moving comes before linking: create_symlink fails while the old file still holds the
        // name.
        fs::rename(at(relative), target);
        fs::create_symlink(target, at(relative));
    }
};

// The test calls setUp, reach and leave in that order, all before TLV starts, then check after it
// has ended. A statement placed directly in reach or leave thus acts before start-up; a change
// meant for the running program has to go through keys().then(). All but reach may be null.
struct DiskCase {
    const char* name;
    bool withoutOverride;  // only without the right to override permissions
    std::function<void(DiskRun&)> setUp;
    std::function<void(DiskRun&)> reach;  // keys (and changes to the disk) up to the moment to look
    // Matched as a part of row 25, so a row may give just the telling piece of a longer message.
    const char* helpLine;                 // what the help line holds then ("" for no check)
    // Null where the keys of reach already end at the menu, as after a successful save with F7;
    // the test adds the final "x" itself.
    std::function<void(DiskRun&)> leave;  // from there back to the menu
    std::function<void(DiskRun&)> check;  // the disk afterwards
};

// Byte 22 follows ten two-byte rule words (0 to 19) and the two-byte offset (20 and 21), so it is
// byte 64 of the file. at() throws if the file is shorter than that.
auto observeOfCity1(const DiskRun& run, const std::string& file = "HOME/cityzone.db") {
    return run.drive.read(file).at(kCity1 + 22);
}

// Built on the first call and kept. The callbacks queued by a row hold a reference to its DiskRun,
// which must therefore outlive the call to TLV.
const std::vector<DiskCase>& cases() {
    static const std::vector<DiskCase> table = {
        {"unreadable city file, cities F7", true, nullptr,
         [](DiskRun& r) {
             // The right is taken away from inside the key queue, after start-up, because a
             // companion file that cannot be read would stop the program before its menu.
             r.keys().then([&r] { r.chmod("HOME/cityzone.db", 0); }).type("7").key(dos::kF7);
         },
         "Not saved: the city file could not be read. Leave with [Esc], then try again",
         [](DiskRun& r) { r.keys().byte(dos::kEscape); },
         [](DiskRun& r) {
             // The check reads the file itself and needs the right back first.
             r.chmod("HOME/cityzone.db", 0644);
             EXPECT_EQ(r.drive.read("HOME/cityzone.db"), cityFile());
         }},
        {"unreadable city file, world clock F7", true, nullptr,
         [](DiskRun& r) {
             r.keys().then([&r] { r.chmod("HOME/cityzone.db", 0); }).type("6").key(dos::kF7);
         },
         "Not saved: the city file could not be read",
         [](DiskRun& r) { r.keys().byte(dos::kEscape); },
         [](DiskRun& r) {
             r.chmod("HOME/cityzone.db", 0644);
             EXPECT_EQ(r.drive.read("HOME/cityzone.db"), cityFile());
         }},
        {"read on the first visit, unreadable on the second: F7 saves nothing", true, nullptr,
         [](DiskRun& r) {
             // The first visit reads the table, turns city 1's 'Y' to 'N' and leaves without
             // saving.
             r.keys().type("7").byte(dos::kEnter).byte(' ').byte(dos::kEscape);
             // Mode 0200 still lets the file be written, so what F7 refuses here is a file it
             // cannot read, not one it cannot write.
             r.keys().then([&r] { r.chmod("HOME/cityzone.db", 0200); }).type("7").key(dos::kF7);
         },
         "Not saved: the city file could not be read. Leave with [Esc], then try again",
         [](DiskRun& r) { r.keys().byte(dos::kEscape); },
         [](DiskRun& r) {
             r.chmod("HOME/cityzone.db", 0644);
             // The change from the first visit must not have reached the disk either.
             EXPECT_EQ(r.drive.read("HOME/cityzone.db"), cityFile());
         }},
        {"unreadable city file, readable again: the next visit saves", true, nullptr,
         [](DiskRun& r) {
             r.keys().then([&r] { r.chmod("HOME/cityzone.db", 0); }).type("7").key(dos::kF7);
             // The right returns while the first screen is still open; it is the visit after
             // Escape that reads the file and may save.
             r.keys().then([&r] { r.chmod("HOME/cityzone.db", 0644); }).byte(dos::kEscape);
             r.keys().type("7").byte(dos::kEnter).byte(' ').key(dos::kF7);
         },
         "", nullptr, [](DiskRun& r) { EXPECT_EQ(observeOfCity1(r), 'N'); }},
        {"city file gone: the screen keeps its table and its changes", false, nullptr,
         [](DiskRun& r) {
             r.keys().type("7").byte(dos::kEnter).byte(' ').byte(dos::kEscape);
             // Renamed between two visits: the first has filled the table in memory, the second
             // finds no file to read.
             r.keys().then([&r] { fs::rename(r.at("HOME/cityzone.db"), r.at("elsewhere")); });
             r.keys().type("7");
         },
         "The city file is missing: the cities shown are those held before",
         [](DiskRun& r) {
             // These checks run while the cities screen is up. "Does NOT" is the change made on
             // the first visit and left unsaved, so it shows that the table in memory was kept,
             // not rebuilt.
             r.keys().then([&r] {
                 EXPECT_EQ(r.host.display.text(7, 20, 39), "CITY 1              ");
                 EXPECT_EQ(r.host.display.text(7, 41, 48), "Does NOT");
             });
             r.keys().byte(dos::kEscape);
         },
         nullptr},
        {"city file unreadable: the screen keeps its table and its changes", true, nullptr,
         [](DiskRun& r) {
             r.keys().type("7").byte(dos::kEnter).byte(' ').byte(dos::kEscape);
             r.keys().then([&r] { r.chmod("HOME/cityzone.db", 0); }).type("7");
         },
         "The city file could not be read: the cities shown are those held before",
         [](DiskRun& r) {
             r.keys().then([&r] { EXPECT_EQ(r.host.display.text(7, 41, 48), "Does NOT"); });
             // Read before in this run: the user's own table, changes included, may be saved
             // once the file may be written again.
             r.keys().then([&r] { r.chmod("HOME/cityzone.db", 0644); }).key(dos::kF7);
         },
         [](DiskRun& r) { EXPECT_EQ(observeOfCity1(r), 'N'); }},
        {"FIFO as the city file: cities", false, nullptr,
         [](DiskRun& r) { r.keys().then([&r] { r.fifo("HOME/cityzone.db"); }).type("7"); },
         "The city file could not be read",
         [](DiskRun& r) { r.keys().key(dos::kF7).byte(dos::kEscape); },
         [](DiskRun& r) { EXPECT_TRUE(fs::is_fifo(r.at("HOME/cityzone.db"))); }},
        {"FIFO as the city file: world clock", false, nullptr,
         [](DiskRun& r) { r.keys().then([&r] { r.fifo("HOME/cityzone.db"); }).type("6"); },
         "The city file could not be read", [](DiskRun& r) { r.keys().byte(dos::kEscape); },
         [](DiskRun& r) { EXPECT_TRUE(fs::is_fifo(r.at("HOME/cityzone.db"))); }},
        {"FIFO as the rules file", false,
         [](DiskRun& r) { ::mkfifo(r.at("HOME/localdst.db").c_str(), 0644); },
         [](DiskRun& r) { r.keys().type("5").key(dos::kF7); },
         "The rules could not be saved (disk full or read-only?) [F7] retry, [Esc] leave",
         [](DiskRun& r) {
             // Opening a FIFO for reading normally waits for a writer, and there is none. Getting
             // as far as this callback shows that the program did not hang, and April that it fell
             // back on its default rule.
             r.keys().then([&r] {
                 EXPECT_EQ(r.host.display.text(14, 46, 54), "April    ");  // the default rule
             });
             r.keys().byte(dos::kEscape);
         },
         [](DiskRun& r) { EXPECT_TRUE(fs::is_fifo(r.at("HOME/localdst.db"))); }},
        {"symlinked city file: the target is replaced, the link stays", false,
         [](DiskRun& r) { r.link("HOME/cityzone.db", r.at("DATA/cities.db")); },
         [](DiskRun& r) { r.keys().type("7").byte(dos::kEnter).byte(' ').key(dos::kF7); }, "",
         nullptr,
         [](DiskRun& r) {
             // Renaming a new file over the link's own name would leave an ordinary file here and
             // the old data at the target, so both ends are checked.
             EXPECT_TRUE(fs::is_symlink(r.at("HOME/cityzone.db")));
             EXPECT_EQ(observeOfCity1(r, "DATA/cities.db"), 'N');
             EXPECT_EQ(r.drive.read("DATA/cities.db").size(), 11041u);
         }},
        {"symlinked rules file: the target is replaced, the link stays", false,
         [](DiskRun& r) {
             // Filled with spaces, so that the 0x0D looked for at byte 377 can come only from the
             // save.
             r.drive.write("HOME/localdst.db", Bytes(536, ' '));
             r.link("HOME/localdst.db", r.at("DATA/rules.db"));
         },
         [](DiskRun& r) { r.keys().type("5").key(dos::kF7); }, "", nullptr,
         [](DiskRun& r) {
             EXPECT_TRUE(fs::is_symlink(r.at("HOME/localdst.db")));
             const Bytes rules = r.drive.read("DATA/rules.db");
             ASSERT_EQ(rules.size(), 536u);
             EXPECT_EQ(rules[377], 0x0D);  // the markers were written
         }},
        {"symlinked batch file: the target is edited, the backup is the old file", false,
         [](DiskRun& r) { r.link("autoexec.bat", r.at("BOOT/real.bat")); },
         [](DiskRun& r) { r.keys().type("1").byte(dos::kEscape).byte(' ').key(dos::kF1); },
         "(c:\\autoexec.BAT Has Been Backed-Up to c:\\autoexec.DAY)",
         [](DiskRun& r) { r.keys().byte(dos::kEscape); },
         [](DiskRun& r) {
             EXPECT_TRUE(fs::is_symlink(r.at("autoexec.bat")));
             // The backup is a file of its own beside the link, not a second link to the target,
             // which would show the edited text.
             EXPECT_FALSE(fs::is_symlink(r.at("autoexec.DAY")));
             EXPECT_EQ(r.drive.read("autoexec.DAY"), kBatch);
             const Bytes edited = r.drive.read("BOOT/real.bat");
             // The new line belongs straight after "@ECHO OFF", ahead of the PATH line of kBatch.
             const std::string start = "@ECHO OFF\r\nset tz=Standard\r\n";
             EXPECT_EQ(std::string(edited.begin(), edited.begin() + start.size()), start);
         }},
        {"a link out of the drive: the batch file there is not found", false,
         [](DiskRun& r) {
             fs::create_symlink(r.outside.root(), r.at("OUT"));
             // The test writes through the link, as the host allows, so the file does exist; the
             // program must still report it as not found.
             r.drive.write("OUT/victim.bat", kBatch);
         },
         [](DiskRun& r) {
             // Ctrl-End clears the name already in the field, so that the typed one does not mix
             // with it.
             r.keys().type("1").byte(dos::kEscape).byte(' ').key(dos::kCtrlEnd);
             r.keys().type("c:\\out\\victim.bat").key(dos::kF1);
         },
         "c:\\out\\victim.BAT Cannot be Found, Please Verify File Name.",
         [](DiskRun& r) { r.keys().byte(dos::kEscape); },
         [](DiskRun& r) {
             const fs::path outside = r.outside.root();
             EXPECT_EQ(r.drive.read("OUT/victim.bat"), kBatch);
             // A backup is the first trace an edit would leave, so its absence shows that nothing
             // was begun outside the drive.
             EXPECT_FALSE(fs::exists(outside / "victim.DAY"));
         }},
        {"a link out of the drive: no installation there", false,
         [](DiskRun& r) { fs::create_symlink(r.outside.root(), r.at("OUT")); },
         [](DiskRun& r) {
             r.keys().type("1").byte(dos::kEnter).key(dos::kCtrlEnd).type("OUT").key(dos::kF3);
         },
         "Cannot make the directory C:\\OUT",
         [](DiskRun& r) { r.keys().byte(dos::kEscape).byte(' ').byte(dos::kEscape); },
         [](DiskRun& r) {
             // Neither side may hold half an installation: no file in the folder outside, no menu
             // batch file in the drive's root.
             const fs::path outside = r.outside.root();
             EXPECT_TRUE(fs::is_empty(outside));
             EXPECT_FALSE(r.drive.exists("TLVMENU.BAT"));
         }},
        {"a drive folder the user may not write: the host's folder and the reason", true,
         [](DiskRun& r) { r.chmod("", 0555); },
         [](DiskRun& r) { r.keys().type("1").key(dos::kF3); }, "TARNWELL: permission denied",
         [](DiskRun& r) { r.keys().byte(dos::kEscape).byte(' ').byte(dos::kEscape); },
         [](DiskRun& r) {
             // Entries cannot be removed from a folder without the right to write it, so the right
             // is restored before the temporary drive is cleared away.
             r.chmod("", 0755);
             EXPECT_FALSE(r.drive.exists("TARNWELL"));
         }},
        {"read-only city file: not replaced", true,
         [](DiskRun& r) { r.chmod("HOME/cityzone.db", 0444); },
         [](DiskRun& r) { r.keys().type("7").byte(dos::kEnter).byte(' ').key(dos::kF7); },
         "The cities could not be saved (disk full or read-only?) [F7] retry, [Esc] leave",
         [](DiskRun& r) { r.keys().byte(dos::kEscape); },
         [](DiskRun& r) { EXPECT_EQ(r.drive.read("HOME/cityzone.db"), cityFile()); }},
        {"the leftovers of a killed save go at the next save once a minute old", false,
         [](DiskRun& r) {
             // Two minutes old in the file system's clock, as the program reads ages.
             for (const char* name :
                  {"HOME/.tlvsave.cityzone.db.AbC123", "HOME/.tlvsave.localdst.db.XyZ789"}) {
                 r.drive.write(name, std::string("half"));
                 // Two minutes is past the one-minute limit; the Young1 file below keeps the age
                 // of its making and falls short of it.
                 ASSERT_TRUE(testing_support::ageFile(r.at(name), std::chrono::minutes(2)));
             }
             // A young one may be another instance's, between its making and its lock.
             r.drive.write("HOME/.tlvsave.cityzone.db.Young1", std::string("being written"));
         },
         [](DiskRun& r) { r.keys().type("7").key(dos::kF7); }, "", nullptr,
         [](DiskRun& r) {
             EXPECT_FALSE(r.drive.exists("HOME/.tlvsave.cityzone.db.AbC123"));
             // F7 on the cities screen saves the city file, yet the leftover named after the rules
             // file has to go as well.
             EXPECT_FALSE(r.drive.exists("HOME/.tlvsave.localdst.db.XyZ789"));
             EXPECT_TRUE(r.drive.exists("HOME/.tlvsave.cityzone.db.Young1"));
             // Looks at the whole folder, so the temporary file of this very save is caught too if
             // it stays behind.
             for (const auto& entry : fs::directory_iterator(r.at("HOME"))) {
                 const std::string name = entry.path().filename().string();
                 EXPECT_TRUE(!name.starts_with(".tlvsave.") || name.ends_with("Young1")) << name;
             }
         }},
        {"an offset the record cannot hold is refused", false, nullptr,
         [](DiskRun& r) {
             // With 100 standing for +1.00, -500 would be -50000, below the -32768 that a 16-bit
             // word can hold.
             r.keys().type("7").byte(dos::kEnter).byte(dos::kEnter).type("-500").byte(dos::kEnter);
         },
         "",
         [](DiskRun& r) {
             r.keys().then([&r] {
                 // One beep and the old value back in the field: the entry is refused, not cut to
                 // fit.
                 EXPECT_EQ(r.host.console.beeps(), 1);
                 EXPECT_EQ(r.host.display.text(8, 54, 59), " +1.00");
             });
             // Saves after the refusal, so that the check can see the old offset on the disk and
             // not just on the screen.
             r.keys().key(dos::kF7);
         },
         [](DiskRun& r) {
             const Bytes file = r.drive.read("HOME/cityzone.db");
             EXPECT_EQ(file.at(kCity1 + 20), 100);
             EXPECT_EQ(file.at(kCity1 + 21), 0);
         }},
        {"rule words out of range step by one", false,
         [](DiskRun& r) {
             Bytes file = cityFile();
             // Only the low bytes are changed. The high bytes are already 0, as the words were 3,
             // 5 and 1, so the words become 30, 9 and 20.
             file[kCity1 + 0] = 30;  // month
             file[kCity1 + 2] = 9;   // ordinal
             file[kCity1 + 4] = 20;  // weekday
             r.drive.write("HOME/cityzone.db", file);
         },
         [](DiskRun& r) {
             r.keys().type("7");
             // Five Enters move to the month; each Enter after that goes on to the next word.
             for (int i = 0; i < 5; ++i) r.keys().byte(dos::kEnter);
             r.keys().key(dos::kPageUp).byte(dos::kEnter).key(dos::kPageUp).byte(dos::kEnter);
             r.keys().key(dos::kPageUp).key(dos::kF7);
         },
         "", nullptr,
         [](DiskRun& r) {
             const Bytes file = r.drive.read("HOME/cityzone.db");
             // Page Up takes one off each word, 30 to 29, 9 to 8 and 20 to 19, without first
             // pulling it into its normal range.
             EXPECT_EQ(file.at(kCity1 + 0), 29);
             EXPECT_EQ(file.at(kCity1 + 2), 8);
             EXPECT_EQ(file.at(kCity1 + 4), 19);
         }},
    };
    return table;
}

TEST(RealDisk, EveryCaseLeavesTheFilesSoundAndTheProgramGoesOn) {
    const bool privileged = overridesPermissions();
    int skipped = 0;
    for (const DiskCase& c : cases()) {
        if (c.withoutOverride && privileged) {
            ++skipped;
            continue;
        }
        SCOPED_TRACE(c.name);
        DiskRun run;
        // Must come before TLV, since start-up already looks at the companion files.
        if (c.setUp) c.setUp(run);
        c.reach(run);
        bool looked = false;  // the program reached the moment to look before it ended
        // Queued behind the keys of reach, so it runs when the program has taken them all and
        // waits for more. It refers to locals of this loop, which last until TLV has returned.
        run.keys().then([&] {
            looked = true;
            if (*c.helpLine != 0) {
                EXPECT_NE(run.helpLine().find(c.helpLine), std::string::npos) << run.helpLine();
            }
        });
        if (c.leave) c.leave(run);
        run.keys().type("x");
        // Stays -1 if the keys run out, so the status check fails as well and the loop still goes
        // on to the next case.
        int status = -1;
        try {
            status = run.program.TLV("");
        } catch (const platform::TerminalGone&) {
            ADD_FAILURE() << "the keys ran out before the program ended";
        }
        EXPECT_EQ(status, 0);
        // Without this, a program that ended early with status 0 would pass although its help line
        // was never looked at.
        EXPECT_TRUE(looked) << "the program ended before the keys reached the moment to look";
        if (c.check) c.check(run);
    }
    // Skipped rows do not fail the test; the count is printed so that they do not go unnoticed.
    if (skipped > 0) std::printf("%d cases about rights left to the run without them\n", skipped);
}

// Companion files that are there but are no file the program can read stop it at start-up with
// the DOS error as the exit status.
TEST(RealDisk, CompanionsThatCannotBeReadStopTheStart) {
    struct StartCase {
        const char* name;
        std::function<void(DiskRun&)> setUp;
        int status;
    };
    const StartCase table[] = {
        {"a directory",
         [](DiskRun& r) {
             // The comma keeps the order: the file is removed before a directory takes its name.
             fs::remove(r.at("HOME/daykeep.com")), fs::create_directory(r.at("HOME/daykeep.com"));
         },
         5},
        {"a FIFO", [](DiskRun& r) { r.fifo("HOME/daykeep.com"); }, 5},
        {"a symbolic link loop",
         [](DiskRun& r) {
             fs::remove(r.at("HOME/daykeep.com"));
             // A relative target is resolved from the link's own folder, so this link points to
             // itself and no open can get to the end of it.
             fs::create_symlink("daykeep.com", r.at("HOME/daykeep.com"));
         },
         29},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        DiskRun run;
        c.setUp(run);
        // Should start-up wrongly go through, the menu takes this "x" and ends with 0, which shows
        // as a wrong status instead of an exception.
        run.keys().type("x");
        EXPECT_EQ(run.program.TLV(""), c.status);
        EXPECT_NE(run.host.console.written().find("Cannot Find: C:\\HOME\\daykeep.com"),
                  std::string::npos)
            << run.host.console.written();
    }
}

// A save never takes the temporary file of another save that is still writing.
TEST(RealDisk, ATemporaryFileInUseIsLeftAlone) {
    DiskRun run;
    run.drive.write("HOME/.tlvsave.cityzone.db.InUse1", std::string("writing"));
    // flock does not need the file open for writing, so a read-only descriptor can hold the
    // exclusive lock.
    const int busy = ::open(run.at("HOME/.tlvsave.cityzone.db.InUse1").c_str(), O_RDONLY);
    ASSERT_GE(busy, 0);
    // The lock belongs to this open of the file, not to the process, so it also holds against the
    // program running in the same process. It must be kept until the file has been checked below.
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    run.keys().type("7").key(dos::kF7).type("x");
    EXPECT_EQ(run.program.TLV(""), 0);
    EXPECT_TRUE(run.drive.exists("HOME/.tlvsave.cityzone.db.InUse1"));
    ::close(busy);
}

}  // namespace
}  // namespace shell
