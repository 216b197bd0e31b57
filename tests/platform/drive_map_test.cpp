// The drive map's rules over a real folder: ".." stops at a drive's root, an exact name wins
// over a case-blind one, the longest root holds a host path, and the environment maps letters.
#include <gtest/gtest.h>

#include "platform/drive_map.h"
#include "support/headless.h"
#include "support/temp_home.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class DriveMapRules : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* folder : {"c/TOLVANE", "c/tolvane", "c/Data/Sub", "c/games/d"})
            fs::create_directories(drive.path(folder));
        drive.write("c/Data/Sub/Cities.DB", std::vector<std::uint8_t>{1});
        drives.map('C', drive.path("c"));
        drives.map('D', drive.path("c/games/d"));  // a drive inside another drive's folder
    }
    testing_support::TempDrive drive;
    DriveMap drives;
};

TEST_F(DriveMapRules, ResolvesDosPaths) {
    const fs::path c = drive.path("c"), d = drive.path("c/games/d");
    struct Case {
        const char* dosPath;
        char currentDrive;
        const char* currentDirectory;
        std::optional<fs::path> host;
    };
    const Case cases[] = {
        {"C:\\TOLVANE", 'C', "", c / "TOLVANE"},  // the exact name, though two differ by case
        {"C:\\tolvane", 'C', "", c / "tolvane"},
        {"c:\\data\\sub\\cities.db", 'C', "", c / "Data/Sub/Cities.DB"},  // case-blind
        {"C:/Data/Sub", 'C', "", c / "Data/Sub"},                         // either slash
        {"SUB\\CITIES.DB", 'C', "DATA", c / "Data/Sub/Cities.DB"},  // from the current directory
        {"..\\..\\..\\etc", 'C', "DATA", c / "etc"},                // ".." stops at the root
        {"C:\\..\\TOLVANE", 'C', "", c / "TOLVANE"},
        {"D:\\..\\..", 'C', "", d},
        {"\\NEW\\FILE.TXT", 'D', "", d / "NEW/FILE.TXT"},  // a name not there yet, as typed
        {"E:\\ANY", 'C', "", std::nullopt},                // an unmapped drive
    };
    for (const Case& each : cases) {
        const auto host = drives.resolve(each.dosPath, each.currentDrive, each.currentDirectory);
        ASSERT_EQ(host.has_value(), each.host.has_value()) << each.dosPath;
        if (host) {
            EXPECT_EQ(host->lexically_normal(), each.host->lexically_normal()) << each.dosPath;
        }
    }
}

TEST_F(DriveMapRules, TheLongestRootHoldsAHostPath) {
    struct Case {
        const char* host;
        char drive;
        const char* directory;
    };
    const Case cases[] = {
        {"c/Data/Sub", 'C', "Data\\Sub"},
        {"c/games/d/x", 'D', "x"},  // D:'s root is longer than C:'s
        {"c/games/d", 'D', ""},
        {"c/games", 'C', "games"},
    };
    for (const Case& c : cases) {
        const auto found = drives.locate(drive.path(c.host));
        ASSERT_TRUE(found) << c.host;
        EXPECT_EQ(found->drive, c.drive) << c.host;
        EXPECT_EQ(found->directory, c.directory) << c.host;
    }
    EXPECT_FALSE(drives.locate(drive.root()));  // above every root
}

TEST(DriveMap, TheEnvironmentMapsLetters) {
    HeadlessEnvironment environment;
    environment.set("HOME", "/home/ann");
    environment.set("TLV_DRIVE_D", "~/dos");
    environment.set("TLV_DRIVE_E", "/mnt/e");
    environment.set("TLV_DRIVE_F", "");
    const DriveMap drives = DriveMap::fromEnvironment(environment);
    EXPECT_EQ(drives.root('C'), fs::path("/"));
    EXPECT_EQ(drives.root('d'), fs::path("/home/ann/dos"));
    EXPECT_EQ(drives.root('E'), fs::path("/mnt/e"));
    EXPECT_FALSE(drives.root('F'));  // empty: not mapped
    EXPECT_FALSE(drives.root('G'));
}

// The host's own drives are the default alone: any letter a variable or the program places
// makes DOS names other than the host's paths, even C: placed at the root again.
TEST(DriveMap, TheHostsOwnDrivesAreTheDefaultAlone) {
    struct Case {
        const char* variable;
        const char* value;
        bool hostsOwn;
    };
    for (const Case& c : std::initializer_list<Case>{{nullptr, nullptr, true},
                                                     {"TLV_DRIVE_F", "", true},
                                                     {"TLV_DRIVE_D", "/mnt/d", false},
                                                     {"TLV_DRIVE_C", "/", false},
                                                     {"TLV_DRIVE_A", "/mnt/a", false}}) {
        HeadlessEnvironment environment;
        if (c.variable) environment.set(c.variable, c.value);
        DriveMap drives = DriveMap::fromEnvironment(environment);
        EXPECT_EQ(drives.hostsOwn(), c.hostsOwn) << (c.variable ? c.variable : "none");
        drives.map('Q', "/srv/q");
        EXPECT_FALSE(drives.hostsOwn()) << "after a drive placed";
    }
}

}  // namespace
}  // namespace platform
