// Every save path with each of its file operations failing in turn: the old file stays whole,
// the help line says what failed, and the program goes on to a normal end.
#include <gtest/gtest.h>

#include "platform/dos_keys.h"
#include "platform/posix/temporary_file.h"
#include "shell/program.h"
#include "support/program_probe.h"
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
    std::string file;      // the file that must stay whole, below C: (none for a copy)
    std::vector<FileOperation> operations;
    const char* message;  // what the help line says
    // For a save that copies the home's files into a folder of its own, that folder: each file
    // there is a whole copy of its original, or is not there at all.
    std::string copiesInto = "";
    // How many operations of the kind go through before the fault: a copy of several files is
    // also cut short halfway.
    std::vector<int> spared = {0};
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
         "",
         {FileOperation::kMakeDirectory, FileOperation::kOpen, FileOperation::kCreate,
          FileOperation::kWrite, FileOperation::kFlush, FileOperation::kRename},
         "Cannot ",
         "TARNWELL",
         {0, 2}},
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

// Every companion in the folder is the home's own, byte for byte, or is not there; nothing is
// left there under a temporary name.
void expectWholeCopiesOrNone(const testing_support::TempDrive& drive, const std::string& folder,
                             const std::string& what) {
    for (std::string_view name : kCompanionFiles) {
        if (name.empty()) continue;
        const std::string copy = folder + "/" + std::string(name);
        if (drive.exists(copy)) {
            EXPECT_EQ(drive.read(copy), drive.read("HOME/" + std::string(name)))
                << what << ": " << copy;
        }
    }
    if (!std::filesystem::is_directory(drive.path(folder))) return;
    for (const auto& entry : std::filesystem::directory_iterator(drive.path(folder)))
        EXPECT_FALSE(entry.path().filename().string().starts_with(platform::kTemporaryPrefix))
            << what << ": " << entry.path();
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

std::vector<std::pair<FileOperation, int>> cases(const SavePath& path) {
    std::vector<std::pair<FileOperation, int>> all;
    for (FileOperation operation : path.operations)
        for (int spared : path.spared)
            if (spared == 0 || operation != FileOperation::kMakeDirectory)  // one folder is made
                all.emplace_back(operation, spared);
    return all;
}

// One run of a save path: the program started, its keys up to the save, and the fault injected
// just before the save key. `afterSave` adds the keys that follow.
struct FaultedRun {
    FaultedRun(const SavePath& savePath, FileOperation operation, int spared) : path(savePath) {
        if (!path.file.empty()) before = run.drive.read(path.file);
        path.reach(run.host.keyboard);
        run.host.keyboard
            .then([this, operation, spared] {
                run.host.files.injectFault(operation, platform::dos_error::kWriteFault, spared);
            })
            .key(path.saveKey);
    }
    // The saved file as it was, and every copy whole or absent.
    void expectNothingLost(const std::string& what) const {
        if (!path.file.empty()) {
            EXPECT_EQ(run.drive.read(path.file), before) << what;
        }
        if (!path.copiesInto.empty()) expectWholeCopiesOrNone(run.drive, path.copiesInto, what);
    }

    const SavePath& path;
    ProgramRun run;
    std::vector<std::uint8_t> before;
};

TEST(Faults, EverySavePathWithEachOperationFailing) {
    for (const auto& path : savePaths()) {
        for (const auto& [operation, spared] : cases(path)) {
            const std::string what = std::string(path.name) + " / operation " +
                                     std::to_string(static_cast<int>(operation)) + " after " +
                                     std::to_string(spared);
            {
                FaultedRun stopped(path, operation, spared);
                EXPECT_THROW(stopped.run.program.TLV(""), platform::TerminalGone)
                    << what;  // stopped to look
                const std::string help = stopped.run.host.display.text(25);
                EXPECT_NE(help.find(path.message), std::string::npos) << what << ": " << help;
                stopped.expectNothingLost(what);
            }
            {
                FaultedRun finished(path, operation, spared);
                auto& host = finished.run.host;
                path.leave(host.keyboard);
                host.keyboard.then([&host] { host.files.clearFaults(); }).type("x");
                EXPECT_EQ(finished.run.program.TLV(""), 0) << what;
                EXPECT_EQ(ProgramProbe::homeDirectory(finished.run.program), "C:\\HOME") << what;
                finished.expectNothingLost(what);
            }
        }
    }
}

}  // namespace
}  // namespace shell
