// The fault decorator the tests build on: a fault hits the step it was injected at, after the
// spared ones, and a failed operation changes nothing; the real files are untouched by it.
#include "support/faulty_files.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A change that writes what it is given, and remembers what it saw.
class Rewrite : public FileChange {
  public:
    explicit Rewrite(Bytes bytes) : bytes_(std::move(bytes)) {}
    int change(const ReadResult& now, Bytes& replacement) override {
        seen = now.error;
        replacement = bytes_;
        return 0;
    }
    int seen = -1;

  private:
    Bytes bytes_;
};

struct Bench {
    Bench() { drive.write("file", Bytes{1}); }
    testing_support::TempDrive drive;
    FaultyFiles files{drive.drives(), drive.root()};
};

TEST(FaultyFiles, AFaultHitsAfterTheSparedStepsAndChangesNothing) {
    struct Case {
        FileOperation operation;
        int spared;
        int savesThrough;  // of three saves in a row
    };
    for (const Case& c : {Case{FileOperation::kCreate, 0, 0}, Case{FileOperation::kRename, 2, 2},
                          Case{FileOperation::kFlush, 1, 1}, Case{FileOperation::kOpen, 0, 3},
                          Case{FileOperation::kMakeDirectory, 0, 3}}) {
        Bench b;
        b.files.injectFault(c.operation, dos_error::kWriteFault, c.spared);
        int through = 0;
        for (std::uint8_t n = 2; n <= 4; ++n) {
            const FileStatus saved = b.files.replace("C:\\file", Bytes{n});
            if (saved.error == 0) {
                ++through;
                EXPECT_EQ(b.drive.read("file"), Bytes{n});
            } else {
                EXPECT_EQ(saved.error, dos_error::kWriteFault);
                EXPECT_EQ(b.drive.read("file"), Bytes{static_cast<std::uint8_t>(n - 1)})
                    << "a failed save left the file as it was";
                b.drive.write("file", Bytes{n});  // as if it had gone through, for the next
            }
        }
        EXPECT_EQ(through, c.savesThrough) << static_cast<int>(c.operation);
        b.files.clearFaults();
        EXPECT_EQ(b.files.replace("C:\\file", Bytes{9}).error, 0);
    }
}

TEST(FaultyFiles, AnUpdateSeesTheFaultedReadAndIsCutShortAfterItsDecision) {
    {
        Bench b;
        b.files.injectFault(FileOperation::kRead, dos_error::kReadFault);
        Rewrite change({7});
        EXPECT_EQ(b.files.update("C:\\file", 10, change).error, 0);
        EXPECT_EQ(change.seen, dos_error::kReadFault);  // the change was told of the fault
        EXPECT_EQ(b.drive.read("file"), Bytes{7});
    }
    {
        Bench b;
        b.files.injectFault(FileOperation::kRename);
        Rewrite change({7});
        EXPECT_EQ(b.files.update("C:\\file", 10, change).error, dos_error::kWriteFault);
        EXPECT_EQ(change.seen, dos_error::kNone);
        EXPECT_EQ(b.drive.read("file"), Bytes{1});
    }
}

}  // namespace
}  // namespace platform
