// The home folder `tlv --home` makes: the companions copied from the installed data, tlv.exe a
// link to the program, a city file with the chosen home city in slot 1, and never a write over
// what the folder already holds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>

#include "cli/home_folder.h"
#include "platform/posix/user_zone.h"
#include "support/headless.h"
#include "support/temp_home.h"

namespace cli {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// An installed data folder with recognisable companions and a city file whose slots show
// cities 1 to 21, and a program to link to.
class HomeFolderMaking : public ::testing::Test {
  protected:
    // SaysWhatItCouldNotMake calls this again for each of its cases, so it must put back whatever
    // a case removed or cut short. Each file has its own text, so a copy in the home folder can be
    // told from a file that was there before.
    void SetUp() override {
        drive.write("share/tolvane/zone-fix.com", "real zone-fix");
        drive.write("share/tolvane/daykeep.com", "real daykeep");
        drive.write("share/tolvane/preview.bat", "real preview");
        drive.write("share/tolvane/tlvdos.exe", "MZ the DOS build");
        rules::CityTable cities;
        // Slot n shows city n, so a city that moved is seen from the slot number alone: with home
        // city 7, slot 1 shows 7 and slot 7 shows 1.
        for (int slot = 1; slot <= rules::kSlots; ++slot)
            cities.setSlot(slot, static_cast<std::int16_t>(slot));
        // Only the first kCityFileSize bytes of the table go into the file. madeCities() expects
        // that same size, and a shorter installed file makes the whole call fail.
        drive.write("share/tolvane/cityzone.db",
                    Bytes(cities.bytes.begin(), cities.bytes.begin() + rules::kCityFileSize));
        drive.write("bin/tlv", "the program");
    }

    // Stands in for the user's choice of a home city: the callback ignores the table and the path
    // it is given and answers homeCity. With 0 nothing is chosen, and the installed city file
    // arrives unchanged.
    HomeFolderMade make(int homeCity = 0) {
        return prepareHomeFolder(
            folder(), drive.path("share/tolvane"), drive.path("bin/tlv"),
            [homeCity](const rules::CityTable&, const fs::path&) { return homeCity; });
    }
    // SetUp() does not create this folder, so a test that writes nothing there sees a first start.
    fs::path folder() const { return drive.path("home/tolvane"); }
    std::string text(const std::string& name) const {
        const Bytes bytes = drive.read("home/tolvane/" + name);
        return std::string(bytes.begin(), bytes.end());
    }
    // Reads the city file back as a table, so that tests can ask for slots. The size is checked
    // with EXPECT_EQ because gtest's fatal ASSERT macros cannot be used in a function that returns
    // a value.
    rules::CityTable madeCities() const {
        rules::CityTable cities;
        const Bytes bytes = drive.read("home/tolvane/cityzone.db");
        EXPECT_EQ(bytes.size(), rules::kCityFileSize);
        std::copy(bytes.begin(), bytes.end(), cities.bytes.begin());
        return cities;
    }

    // Holds the installed data, the program and the home folder alike. gtest builds a new fixture
    // for each test, but a loop inside one test has to clear the home folder itself.
    testing_support::TempDrive drive;
};

// A folder an earlier installer filled (the Linux program copied in as tlv.exe, and its
// TLV.COM notice): at --home there the notice goes and tlv.exe becomes the DOS build. Without
// the notice, the folder's tlv.exe stays what it is.
TEST_F(HomeFolderMaking, AnEarlierInstallationGetsTheDosProgram) {
    for (const bool notice : {true, false}) {
        // Without this the second pass would start from the tlv.exe the first one left, which is
        // the DOS build by then.
        fs::remove_all(folder());
        // The literal is split after \x7F because E is a hex digit too: written in one piece, the
        // escape would run on into the letters of ELF.
        drive.write("home/tolvane/tlv.exe",
                    "\x7F"
                    "ELF the Linux program");
        // The length is passed because a string made from the literal alone would end at the zero
        // byte in its middle.
        if (notice)
            drive.write("home/tolvane/TLV.COM",
                        std::string("\xB4\x40TLV.COM NOTICE:\0TLV runs", 25));
        ASSERT_EQ(make().error, "") << notice;
        EXPECT_EQ(text("tlv.exe"), notice ? "MZ the DOS build"
                                          : "\x7F"
                                            "ELF the Linux program");
        EXPECT_FALSE(fs::exists(folder() / "TLV.COM")) << notice;
        // Both ways tlv.exe stays a regular file: the DOS build is put there as a copy, where a
        // new folder gets a link to the program.
        EXPECT_FALSE(fs::is_symlink(folder() / "tlv.exe")) << notice;
    }
}

TEST_F(HomeFolderMaking, MakesEveryCompanionTheFirstTime) {
    const HomeFolderMade made = make();
    ASSERT_EQ(made.error, "");
    EXPECT_TRUE(made.cityFileMade);
    EXPECT_TRUE(made.damaged.empty());
    EXPECT_EQ(text("zone-fix.com"), "real zone-fix");
    EXPECT_EQ(text("daykeep.com"), "real daykeep");
    EXPECT_EQ(text("preview.bat"), "real preview");
    EXPECT_EQ(text("tlvdos.exe"), "MZ the DOS build");
    EXPECT_TRUE(fs::is_symlink(folder() / "tlv.exe"));
    // The link holds the program's path just as it was passed in, not one relative to the folder.
    EXPECT_EQ(fs::read_symlink(folder() / "tlv.exe"), drive.path("bin/tlv"));
    // No home city was chosen, so no slot is changed and the two files must agree byte for byte.
    EXPECT_EQ(drive.read("home/tolvane/cityzone.db"), drive.read("share/tolvane/cityzone.db"));
    for (const auto& entry : fs::directory_iterator(folder()))  // no temporary left behind
        EXPECT_FALSE(entry.path().filename().string().starts_with(".tlvsave.") ||
                     entry.path().filename().string().starts_with(".tlvnew."))
            << entry.path();
}

TEST_F(HomeFolderMaking, PutsTheHomeCityFirstAndShowsNoCityTwice) {
    struct Case {
        int homeCity;
        int slotThatShowedIt;  // 0: no slot showed it
    };
    // City 7 changes places with city 1, and 21 does the same from the last slot. No slot shows
    // 140, so it takes slot 1 and city 1 is shown nowhere, while slots 2 to 21 keep their cities.
    for (const Case& c : {Case{7, 7}, Case{21, 21}, Case{140, 0}}) {
        // The home city goes only into a city file made by this call, so the one from the case
        // before has to go first.
        fs::remove_all(folder());
        ASSERT_EQ(make(c.homeCity).homeCity, c.homeCity);
        const rules::CityTable cities = madeCities();
        EXPECT_EQ(cities.slot(1), c.homeCity);
        for (int slot = 2; slot <= rules::kSlots; ++slot)
            EXPECT_EQ(cities.slot(slot), slot == c.slotThatShowedIt ? 1 : slot)
                << "home " << c.homeCity << ", slot " << slot;
    }
}

TEST_F(HomeFolderMaking, NeverWritesOverTheUsersFiles) {
    drive.write("home/tolvane/preview.bat", "the user's own");
    // The file has its full size, so its contents are the user's own data and not the remains of a
    // write cut short.
    drive.write("home/tolvane/cityzone.db", Bytes(rules::kCityFileSize, 0x55));
    // The callback would answer 9, yet homeCity must come back 0: with a city file already there,
    // no choice takes effect.
    const HomeFolderMade made = make(9);
    ASSERT_EQ(made.error, "");
    EXPECT_FALSE(made.cityFileMade);
    EXPECT_EQ(made.homeCity, 0);
    EXPECT_EQ(text("preview.bat"), "the user's own");
    EXPECT_EQ(drive.read("home/tolvane/cityzone.db"), Bytes(rules::kCityFileSize, 0x55));
    EXPECT_EQ(text("zone-fix.com"), "real zone-fix");  // what was missing is made
}

TEST_F(HomeFolderMaking, ReplacesTheStandInsEarlierVersionsLeft) {
    const std::string note = " is a stand-in: the real program is a separate part of Tolvane.\r\n";
    Bytes zoneFix = {0xBA, 0x0C, 0x01, 0xB4, 0x09, 0xCD, 0x21, 0xB8, 0x00, 0x4C, 0xCD, 0x21};
    const std::string zoneFixText = "ZONE-FIX" + note + "$";
    zoneFix.insert(zoneFix.end(), zoneFixText.begin(), zoneFixText.end());
    drive.write("home/tolvane/zone-fix.com", zoneFix);
    drive.write("home/tolvane/preview.bat", "@echo off\r\necho PREVIEW.BAT" + note);
    drive.write("home/tolvane/daykeep.com", "DAYKEEP" + note);  // no stand-in of ours: kept
    ASSERT_EQ(make().error, "");
    EXPECT_EQ(text("zone-fix.com"), "real zone-fix");
    EXPECT_EQ(text("preview.bat"), "real preview");
    EXPECT_EQ(text("daykeep.com"), "DAYKEEP" + note);
}

TEST_F(HomeFolderMaking, NamesWhatAStartCutShortLeftDamaged) {
    // The first start makes tlv.exe a link to the program, and that link is what lets the second
    // start judge the folder's files.
    ASSERT_EQ(make().error, "");
    drive.write("home/tolvane/daykeep.com", "");
    drive.write("home/tolvane/cityzone.db", Bytes(100, 0));
    const HomeFolderMade made = make();
    ASSERT_EQ(made.error, "");
    // The comparison depends on order: companions come first, the city file after them. Damage is
    // reported here while error stays empty, so it does not count as a failure.
    EXPECT_EQ(made.damaged,
              (std::vector<std::string>{
                  (folder() / "daykeep.com").string() + " is empty",
                  (folder() / "cityzone.db").string() + " holds 100 bytes, not 11041"}));
    EXPECT_EQ(drive.read("home/tolvane/cityzone.db").size(), 100u);  // told, not touched

    // A folder the user made by hand (its tlv.exe is no link of ours) is not judged.
    fs::remove(folder() / "tlv.exe");
    // The link is removed first, since a write that follows it would land in bin/tlv. The empty
    // daykeep.com and the short city file are still there, but are no longer reported.
    drive.write("home/tolvane/tlv.exe", "a copy");
    EXPECT_TRUE(make().damaged.empty());
}

TEST_F(HomeFolderMaking, RemovesOnlyTheTemporariesOfAKilledStart) {
    // Only a temporary that is a minute old and that no write holds locked is a leftover: one
    // being written now (young, or locked by the start that writes it) stays.
    struct Case {
        const char* name;
        std::chrono::minutes age;
        bool locked;
        bool removed;
    };
    // Each condition is tried alone: new456 is kept for its age only, busy01 for its lock only,
    // and young1 for both. The two that are old and unlocked go, one for each prefix.
    const Case cases[] = {
        {".tlvnew.cityzone.db.old123", std::chrono::minutes(5), false, true},  // earlier versions'
        {".tlvnew.preview.bat.new456", std::chrono::minutes(0), false, false},
        {".tlvsave.cityzone.db.old789", std::chrono::minutes(5), false, true},
        {".tlvsave.zone-fix.com.busy01", std::chrono::minutes(5), true, false},
        {".tlvsave.daykeep.com.young1", std::chrono::minutes(0), true, false},
    };
    std::vector<int> locks;
    for (const Case& c : cases) {
        drive.write(std::string("home/tolvane/") + c.name, "left by a start");
        // The age is set after the write, because writing gives the file a new modification time.
        ASSERT_TRUE(testing_support::ageFile(folder() / c.name, c.age));
        if (!c.locked) continue;
        // A flock lock belongs to the open file, not to the process, so a lock held here also
        // stands in the way of another open of the same file made by make().
        locks.push_back(::open((folder() / c.name).c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_GE(locks.back(), 0);
        ASSERT_EQ(::flock(locks.back(), LOCK_EX), 0);
    }
    ASSERT_EQ(make().error, "");
    for (const Case& c : cases) EXPECT_EQ(fs::exists(folder() / c.name), !c.removed) << c.name;
    // Closing a descriptor gives up its lock, so this waits until make() has run and the files are
    // checked.
    for (const int fd : locks) ::close(fd);
}

TEST_F(HomeFolderMaking, SaysWhatItCouldNotMake) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::string error;
    };
    const Case cases[] = {
        {"a file where the folder goes", [&] { drive.write("home/tolvane", "in the way"); },
         "cannot make the home folder " + folder().string() + ": not a directory"},
        {"a companion missing from the data",
         [&] { fs::remove(drive.path("share/tolvane/daykeep.com")); },
         "cannot put daykeep.com into " + folder().string() + ": cannot read " +
             (drive.path("share/tolvane") / "daykeep.com").string()},
        {"a short installed city file",
         [&] { drive.write("share/tolvane/cityzone.db", Bytes(42, 0)); },
         "cannot read " + (drive.path("share/tolvane") / "cityzone.db").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole of home goes, because the first case leaves a plain file where the folder
        // belongs.
        fs::remove_all(drive.path("home"));
        // Puts back the installed files the case before damaged. Otherwise the third case would
        // still lack daykeep.com and could report that instead of the short city file.
        SetUp();
        c.damage();
        const HomeFolderMade made = make();
        EXPECT_EQ(made.error, c.error);
        EXPECT_FALSE(made.cityFileMade);
        // No city file may be left after a failure, even when it was a companion that could not be
        // copied.
        EXPECT_FALSE(fs::exists(folder() / "cityzone.db"));
    }
}

TEST(HomeFolderPlaces, TheDefaultFolderAndTheInstalledData) {
    struct Case {
        std::optional<std::string> xdgDataHome, home;
        std::optional<fs::path> folder;
    };
    // An absolute XDG_DATA_HOME wins, a relative or empty one falls back to .local/share under
    // HOME, and with neither variable set there is no default folder.
    const Case cases[] = {
        {"/data", "/home/ann", fs::path("/data/tolvane")},
        {"relative/data", "/home/ann", fs::path("/home/ann/.local/share/tolvane")},  // ignored
        {"", "/home/ann", fs::path("/home/ann/.local/share/tolvane")},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        platform::HeadlessEnvironment environment;
        if (c.xdgDataHome) environment.set("XDG_DATA_HOME", *c.xdgDataHome);
        if (c.home) environment.set("HOME", *c.home);
        EXPECT_EQ(defaultHomeFolder(environment), c.folder) << c.xdgDataHome.value_or("(unset)");
    }

    testing_support::TempDrive drive;
    // A word is enough as contents here: the data folder is found without reading a valid city
    // file. It lies in share beside the program's bin folder, or in share next to the program
    // itself, as in a build folder.
    drive.write("usr/share/tolvane/cityzone.db", "installed");
    drive.write("build/share/tolvane/cityzone.db", "built");
    EXPECT_EQ(dataFolderOf(drive.path("usr/bin/tlv")), drive.path("usr/share/tolvane"));
    EXPECT_EQ(dataFolderOf(drive.path("build/tlv")), drive.path("build/share/tolvane"));
    EXPECT_EQ(dataFolderOf(drive.path("elsewhere/tlv")), std::nullopt);
}

TEST(UserZone, TakesTzThenTheLocaltimeLinkThenTheTimezoneFile) {
    testing_support::TempDrive drive;
    // The zone's name is the part of the link's target after zoneinfo/.
    fs::create_symlink("/usr/share/zoneinfo/Europe/Paris", drive.path("linked"));
    // A regular file has no target to take a name from, so the timezone file is asked next; its
    // line end must not become part of the name.
    drive.write("copied", "TZif");
    drive.write("timezone", "Asia/Tokyo\n");
    struct Case {
        std::optional<std::string> tz;
        const char* localtime;
        const char* timezone;
        std::string zone;
    };
    // A leading colon and a zoneinfo path in front are taken off TZ, while a POSIX rule is passed
    // on whole. In the last case no source gives a name, and the answer is empty.
    const Case cases[] = {
        {":America/Detroit", "linked", "timezone", "America/Detroit"},
        {"/usr/share/zoneinfo/Asia/Kolkata", "linked", "timezone", "Asia/Kolkata"},
        {"EST5EDT,M3.2.0,M11.1.0", "linked", "timezone", "EST5EDT,M3.2.0,M11.1.0"},
        {"", "linked", "timezone", "Europe/Paris"},  // an empty TZ says nothing
        {std::nullopt, "linked", "timezone", "Europe/Paris"},
        {std::nullopt, "copied", "timezone", "Asia/Tokyo"},
        {std::nullopt, "copied", "none", ""},
    };
    for (const Case& c : cases) {
        platform::HeadlessEnvironment environment;
        // An unset TZ is left out and not set to empty, so that the two stay separate cases.
        if (c.tz) environment.set("TZ", *c.tz);
        const platform::ZoneFiles files{drive.path(c.localtime), drive.path(c.timezone)};
        EXPECT_EQ(platform::userZone(environment, files), c.zone)
            << c.tz.value_or("(unset)") << " " << c.localtime;
    }
}

}  // namespace
}  // namespace cli
