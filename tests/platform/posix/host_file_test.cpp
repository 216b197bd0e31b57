// Host files by their host path: read whole only within their bound, written whole or not at
// all, and a file that is there kept when a new one is published by its name.
#include "platform/posix/host_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/temporary_file.h"
#include "support/temp_home.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const Bytes kNew = {'n', 'e', 'w'};

bool hasTemporary(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(kTemporaryPrefix)) return true;
    return false;
}

TEST(HostFile, ReadsOnlyARegularFileWithinItsBound) {
    testing_support::TempDrive drive;
    drive.write("small", std::string("12345"));
    drive.write("large", std::string(100, 'x'));
    fs::create_directories(drive.path("folder"));
    ASSERT_EQ(::mkfifo(drive.path("fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        BoundedRead status;
        std::size_t size;
    };
    for (const Case& c :
         {Case{"small", BoundedRead::kRead, 5}, Case{"large", BoundedRead::kTooLarge, 0},
          Case{"missing", BoundedRead::kMissing, 0}, Case{"fifo", BoundedRead::kNotARegularFile, 0},
          Case{"folder", BoundedRead::kNotARegularFile, 0}}) {
        const FileBytes read = readBounded(drive.path(c.name), 10);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.bytes.size(), c.size) << c.name;
    }
    EXPECT_EQ(readBoundedText(drive.path("small"), 5), "12345");
    EXPECT_EQ(readBoundedText(drive.path("small"), 4), std::nullopt);  // one byte over
}

// A file with more in it than its size says (as the kernel's own files, which say 0) is read
// whole, and still not beyond the bound.
TEST(HostFile, AFileLargerThanItsSizeSaysIsReadWithinTheBound) {
    const char* status = "/proc/self/status";  // some hundreds of bytes, of size 0
    ASSERT_EQ(fs::file_size(status), 0u);
    const FileBytes whole = readBounded(status, 1 << 16);
    EXPECT_EQ(whole.status, BoundedRead::kRead);
    EXPECT_GT(whole.bytes.size(), 100u);
    EXPECT_EQ(std::string(whole.bytes.begin(), whole.bytes.begin() + 5), "Name:");
    const FileBytes bounded = readBounded(status, 50);
    EXPECT_EQ(bounded.status, BoundedRead::kTooLarge);
    EXPECT_TRUE(bounded.bytes.empty());
}

TEST(HostFile, PublishingANewFileKeepsOneThatIsThere) {
    testing_support::TempDrive drive;
    drive.write("home/mine", std::string("the user's"));
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(publishNew(drive.path("home/mine"), kNew, 0644));
    EXPECT_TRUE(publishNew(drive.path("home/fresh"), kNew, 0666));
    ::umask(mask);
    const std::string mine = "the user's";
    EXPECT_EQ(drive.read("home/mine"), Bytes(mine.begin(), mine.end()));
    EXPECT_EQ(drive.read("home/fresh"), kNew);
    EXPECT_EQ(fs::status(drive.path("home/fresh")).permissions() & fs::perms::all,
              fs::perms(0644));  // the umask's bits taken away
    EXPECT_FALSE(hasTemporary(drive.path("home")));
}

TEST(HostFile, ReplacingAFileWholeAndFailingWithTheReason) {
    testing_support::TempDrive drive;
    drive.write("home/stand-in", std::string("old"));
    EXPECT_TRUE(replaceWhole(drive.path("home/stand-in"), kNew, 0644));
    EXPECT_EQ(drive.read("home/stand-in"), kNew);
    // No folder to write into: the errno comes back, and nothing is made.
    EXPECT_EQ(publishNew(drive.path("nowhere/file"), kNew, 0644).error, ENOENT);
    EXPECT_EQ(replaceWhole(drive.path("nowhere/file"), kNew, 0644).error, ENOENT);
    EXPECT_FALSE(drive.exists("nowhere"));
    EXPECT_FALSE(hasTemporary(drive.path("home")));
}

}  // namespace
}  // namespace platform
