// The program's own resolution of symbolic links: as the kernel's (relative and absolute
// targets, chains, "..", a missing tail kept as named, a loop), and the refusal of a link
// another user owns: the kernel's in a sticky, world-writable folder, the program's elsewhere.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/posix/link_walk.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDrive;

TEST(LinkWalk, ResolvesAsTheKernelDoes) {
    TempDrive drive;
    // The temporary folder may itself lie behind a link, so root is made canonical first;
    // otherwise the expected paths built from it could differ from the resolved ones.
    const fs::path root = fs::canonical(drive.root());
    fs::create_directories(root / "a/b");
    drive.write("a/b/file", "x");
    fs::create_symlink("b/file", root / "a/relative");
    fs::create_symlink(root / "a/b", root / "absolute");
    // A relative target counts from the folder holding the link: up leads from a/b to a/relative,
    // whose own target b/file leads from a to a/b/file.
    fs::create_symlink("../relative", root / "a/b/up");
    fs::create_symlink("absolute", root / "chain");
    // The two links name each other, so following them never ends. loop1 can be made before loop2
    // exists because a link's target is not checked.
    fs::create_symlink("loop2", root / "loop1");
    fs::create_symlink("loop1", root / "loop2");
    struct Case {
        const char* path;
        fs::path resolved;
        int error;
    };
    const Case cases[] = {
        {"a/b/file", root / "a/b/file", 0},        {"a/relative", root / "a/b/file", 0},
        {"absolute/file", root / "a/b/file", 0},   {"a/b/up", root / "a/b/file", 0},
        {"chain/file", root / "a/b/file", 0},      {"chain/new/more", root / "a/b/new/more", 0},
        {"a/./b/../b/file", root / "a/b/file", 0}, {"loop1", {}, ELOOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const platform::WalkedPath walked = platform::resolveLinks(root / c.path);
        EXPECT_EQ(walked.error, c.error);
        if (c.error == 0) {
            EXPECT_EQ(walked.path, c.resolved);
            std::error_code error;
            // weakly_canonical accepts a missing tail too, so it can also answer chain/new/more:
            // chain gives absolute, that gives a/b, and new/more is added as named.
            const fs::path weakly = fs::weakly_canonical(root / c.path, error);
            EXPECT_EQ(walked.path, weakly) << "not as the library resolves it";
        }
    }
}

TEST(LinkWalk, RefusesAnotherUsersLink) {
    // With effective user 0, owner 0 in the table below is the user walking the link and 65534
    // somebody else.
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    TempDrive drive;
    const fs::path root = fs::canonical(drive.root());
    const uid_t other = 65534;  // nobody
    drive.write("target", "x");
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        platform::LinkRefusal why;
    };
    using platform::LinkRefusal;
    // kSharedFolder is expected only where the folder is both sticky and world-writable and the
    // link belongs to neither the user nor the folder's owner. In the third case 65534 owns both
    // folder and link, and the answer is kOthersLink.
    const Case cases[] = {
        {"another user's link, sticky and shared", 01777, 0, other, LinkRefusal::kSharedFolder},
        {"the user's own link", 01777, 0, 0, LinkRefusal::kNone},
        {"the folder owner's link in a shared folder", 01777, other, other,
         LinkRefusal::kOthersLink},
        {"another user's link, shared but not sticky", 0777, 0, other, LinkRefusal::kOthersLink},
        {"another user's link, sticky but not shared", 01755, 0, other, LinkRefusal::kOthersLink},
        {"another user's link in that user's folder", 0755, other, other, LinkRefusal::kOthersLink},
        {"the user's own link in another user's folder", 0777, other, 0, LinkRefusal::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root / "shared";
        fs::remove_all(folder);
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, 0), 0);
        // Set after the creation, because the umask would cut down the mode given there.
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const fs::path link = folder / "localdst.db";
        fs::create_symlink(root / "target", link);
        // lchown changes the link itself; chown would follow it and change the owner of target.
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, 0), 0);
        const platform::WalkedPath walked = platform::resolveLinks(link);
        const bool refused = c.why != LinkRefusal::kNone;
        EXPECT_EQ(walked.why, c.why);
        EXPECT_EQ(walked.error, refused ? EACCES : 0);
        EXPECT_EQ(walked.refused, refused ? link : fs::path());
        if (!refused) {
            EXPECT_EQ(walked.path, root / "target");
        }
        // A link in the way of a folder further on counts the same.
        const platform::WalkedPath through = platform::resolveLinks(folder / "localdst.db" / "x");
        // target is a plain file, so x cannot exist below it, yet an accepted link must still give
        // error 0.
        EXPECT_EQ(through.error, refused ? EACCES : 0);
    }
}

}  // namespace
