// A file operation's result carries the host's reason of its own failure with its DOS error.
#include <gtest/gtest.h>

#include "platform/posix/posix_files.h"
#include "support/temp_home.h"

namespace platform {
namespace {

// All four operations run on one PosixFiles before anything is checked, so a reason overwritten by
// a later call would show up as a wrong text.
TEST(FileStatus, EachFailureBringsItsOwnReason) {
    testing_support::TempDrive drive;
    drive.write("file", std::string("x"));
    PosixFiles files{drive.drives(), drive.root()};
    const FileStatus taken = files.makeDirectory("C:\\file");
    const ReadResult nowhere = files.read("C:\\missing\\file", 10);
    const FileStatus madeInto = files.replace("C:\\missing\\file", std::vector<std::uint8_t>{1});
    // The success comes after three failures on purpose: its reason must be empty, with nothing
    // left over from them.
    const FileStatus fine = files.probe("C:\\file");
    // Brings the two result types, FileStatus and ReadResult, to one shape, so that a single loop
    // can check the error and the reason of each.
    struct Case {
        const char* what;
        int error;
        std::string reason;
        int expectedError;
        const char* expectedReason;
    };
    for (const Case& c :
         {Case{"a directory where a file is", taken.error, taken.reason, dos_error::kAccessDenied,
               "a file of that name is there"},
          Case{"a read in no folder", nowhere.error, nowhere.reason, dos_error::kPathNotFound,
               "no such folder"},
          Case{"a save in no folder", madeInto.error, madeInto.reason, dos_error::kPathNotFound,
               "no such folder"},
          Case{"a probe that finds it", fine.error, fine.reason, dos_error::kNone, ""}}) {
        EXPECT_EQ(c.error, c.expectedError) << c.what;
        EXPECT_EQ(c.reason, c.expectedReason) << c.what;
    }
}

}  // namespace
}  // namespace platform
