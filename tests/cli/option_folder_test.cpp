// A folder on no drive of the map gets the first free letter from C: on, placed in the map the
// program goes on with; a folder a drive holds keeps its drive and changes nothing.
#include "cli/option_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/headless.h"
#include "support/temp_home.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

TEST(PutOnADrive, TheFirstFreeLetterFromCOn) {
    testing_support::TempDrive c, home;
    struct Case {
        const char* what;
        std::vector<char> taken;  // drives mapped elsewhere (to the drive c)
        bool homeOnD;             // D: holds the home
        std::optional<char> placed;
    };
    const Case cases[] = {
        {"C: elsewhere", {'C'}, false, 'D'},
        {"C: and D: elsewhere", {'C', 'D'}, false, 'E'},
        {"A: and C: elsewhere", {'A', 'C'}, false, 'D'},
        {"a drive holds the home", {'C'}, true, std::nullopt},
    };
    for (const Case& k : cases) {
        platform::DriveMap drives;
        for (char letter : k.taken) drives.map(letter, c.root());
        if (k.homeOnD) drives.map('D', home.root());
        const auto placed = putOnADrive(drives, home.root());
        EXPECT_EQ(placed, k.placed) << k.what;
        const auto located = drives.locate(fs::canonical(home.root()));
        ASSERT_TRUE(located) << k.what << ": the home lies on no drive of the map";
        EXPECT_EQ(located->drive, k.placed.value_or('D')) << k.what;
        EXPECT_EQ(located->directory, "") << k.what;
    }
}

TEST(PutOnADrive, NoneWhenEveryLetterIsTaken) {
    testing_support::TempDrive c, home;
    platform::DriveMap drives;
    for (char letter = 'A'; letter <= 'Z'; ++letter) drives.map(letter, c.root());
    EXPECT_EQ(putOnADrive(drives, home.root()), std::nullopt);
    EXPECT_FALSE(drives.locate(fs::canonical(home.root())));
}

// A folder below the host's root is on C: already: nothing is placed, and the drives stay the
// host's own.
TEST(PutOnADrive, AFolderUnderTheRootIsOnC) {
    testing_support::TempDrive home;
    platform::DriveMap drives =
        platform::DriveMap::fromEnvironment(platform::HeadlessEnvironment());
    EXPECT_EQ(putOnADrive(drives, home.root()), std::nullopt);
    EXPECT_TRUE(drives.hostsOwn());
    EXPECT_EQ(drives.locate(fs::canonical(home.root()))->drive, 'C');
}

}  // namespace
}  // namespace cli
