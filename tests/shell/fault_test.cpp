// Every save path with each of its file operations failing in turn: the old file stays whole,
// the help line says what failed, and the program goes on to a normal end.
#include <gtest/gtest.h>

#include "platform/dos_keys.h"
#include "shell/program.h"
#include "support/temp_home.h"

namespace shell {
namespace {

using platform::FileOperation;
using Keys = std::function<void(platform::HeadlessKeyboard&)>;

struct SavePath {
    const char* name;
    Keys reach;            // from the menu to just before the save
    std::uint8_t saveKey;  // the function key that saves
    Keys leave;            // from the failed save back to the menu
    std::string file;      // the file that must stay whole, below C:
    std::vector<FileOperation> operations;
    const char* message;  // what the help line says
};

void enters(platform::HeadlessKeyboard& k, int n) {
    for (int i = 0; i < n; ++i) k.byte(dos::kEnter);
}

// The operations of a file replaced whole: the temporary file made, written, flushed, renamed.
const std::vector<FileOperation> kReplace = {FileOperation::kCreate, FileOperation::kWrite,
                                             FileOperation::kFlush, FileOperation::kRename};

const std::vector<SavePath>& savePaths() {
    static const std::vector<SavePath> paths = {
        {"rules F7",
         [](auto& k) {
             k.type("5");
             enters(k, 4);
             k.key(dos::kPageDown);
         },
         dos::kF7, [](auto& k) { k.byte(dos::kEscape); }, "HOME/localdst.db", kReplace,
         "could not be saved"},
        {"cities F7", [](auto& k) { k.type("7").byte(' '); }, dos::kF7,
         [](auto& k) { k.byte(dos::kEscape); }, "HOME/cityzone.db", kReplace, "could not be saved"},
        {"world clock F7", [](auto& k) { k.type("6").key(dos::kPageDown); }, dos::kF7,
         [](auto& k) { k.byte(dos::kEscape); }, "HOME/cityzone.db", kReplace, "could not be saved"},
        {"installation",
         [](auto& k) { k.type("1"); },
         dos::kF3,
         [](auto& k) { k.byte(dos::kEscape).byte(' ').byte(dos::kEscape); },
         "HOME/tlv.exe",
         {FileOperation::kMakeDirectory, FileOperation::kOpen, FileOperation::kCreate,
          FileOperation::kWrite, FileOperation::kFlush, FileOperation::kRename},
         "Cannot "},
        {"batch edit",
         [](auto& k) { k.type("1").byte(dos::kEscape).byte(' '); },
         dos::kF1,
         [](auto& k) { k.byte(dos::kEscape); },
         "autoexec.bat",
         {FileOperation::kOpen, FileOperation::kRead, FileOperation::kCreate, FileOperation::kWrite,
          FileOperation::kFlush, FileOperation::kRename},
         "autoexec"},
    };
    return paths;
}

struct ProgramRun {
    ProgramRun() {
        drive.companions("HOME");
        drive.write("HOME/localdst.db", std::vector<std::uint8_t>(536, 0x41));
        drive.write("autoexec.bat", std::string("@ECHO OFF\r\nPROMPT $P$G\r\n"));
    }
    testing_support::TempDrive drive;
    platform::Headless host{drive.drives(), drive.path("HOME")};
    Program program{host.platform};
};

TEST(Faults, EverySavePathWithEachOperationFailing) {
    for (const auto& path : savePaths()) {
        for (FileOperation operation : path.operations) {
            const std::string what = std::string(path.name) + " / operation " +
                                     std::to_string(static_cast<int>(operation));
            {
                ProgramRun run;
                const auto before = run.drive.read(path.file);
                path.reach(run.host.keyboard);
                run.host.keyboard.then([&] { run.host.files.injectFault(operation); })
                    .key(path.saveKey);
                EXPECT_THROW(run.program.TLV(""), platform::TerminalGone)
                    << what;  // stopped to look
                EXPECT_NE(run.host.display.text(25).find(path.message), std::string::npos)
                    << what << ": " << run.host.display.text(25);
                EXPECT_EQ(run.drive.read(path.file), before) << what;
            }
            {
                ProgramRun run;
                const auto before = run.drive.read(path.file);
                path.reach(run.host.keyboard);
                run.host.keyboard.then([&] { run.host.files.injectFault(operation); })
                    .key(path.saveKey);
                path.leave(run.host.keyboard);
                run.host.keyboard.then([&] { run.host.files.clearFaults(); }).type("x");
                EXPECT_EQ(run.program.TLV(""), 0) << what;
                EXPECT_EQ(run.drive.read(path.file), before) << what;
                EXPECT_EQ(run.program.homeDirectory(), "C:\\HOME") << what;
            }
        }
    }
}

}  // namespace
}  // namespace shell
