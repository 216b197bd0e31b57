// Real files beneath a drive map that fail on a test's word, as a full disk or a broken medium
// would (root can write anywhere, so permissions will not do). A decorator over PosixFiles for
// the headless twin and the tests: the program's own files carry no test code.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>

#include "platform/posix/posix_files.h"

namespace platform {

// The steps of the file operations that a test can make fail.
enum class FileOperation { kOpen, kRead, kCreate, kWrite, kFlush, kRename, kMakeDirectory, kCount };

class FaultyFiles : public Files {
  public:
    explicit FaultyFiles(DriveMap drives,
                         std::optional<std::filesystem::path> workingDirectory = std::nullopt)
        : real_(std::move(drives), std::move(workingDirectory)) {}

    // Makes every later step of this kind fail with a DOS error; the first `spared` of them
    // still go through, so that a fault can hit halfway. A failed operation changes nothing
    // (as a save that fails leaves the old file as it was).
    void injectFault(FileOperation operation, int dosError = dos_error::kWriteFault,
                     int spared = 0);
    void clearFaults();
    // Answers as DOS does where it differs from Linux: a directory's attributes are 30h
    // (directory and archive, as DOSBox and most DOS versions give them), and making a
    // directory or a backup over a name that exists is refused with 5, not 80.
    void answerAsDos() { answerAsDos_ = true; }

    PosixFiles& real() { return real_; }

    char currentDrive() override { return real_.currentDrive(); }
    std::string currentDirectory(char drive) override { return real_.currentDirectory(drive); }
    FileStatus probe(std::string_view dosPath) override;
    ReadResult read(std::string_view dosPath, std::size_t maxBytes) override;
    FileStatus replace(std::string_view dosPath, std::span<const std::uint8_t> bytes) override;
    FileStatus update(std::string_view dosPath, std::size_t maxBytes, FileChange& change) override;
    FileInfo findFile(std::string_view dosPath) override;
    FileStatus attributes(std::string_view dosPath, std::uint16_t& attributes) override;
    FileStatus makeDirectory(std::string_view dosPath) override;
    FileStatus changeDirectory(std::string_view dosPath) override {
        return real_.changeDirectory(dosPath);
    }
    FileStatus selectDrive(char drive) override { return real_.selectDrive(drive); }
    FileStatus mediaDescriptor(char drive, std::uint8_t& descriptor) override {
        return real_.mediaDescriptor(drive, descriptor);
    }
    std::string existingName(std::string_view dosPath) override {
        return real_.existingName(dosPath);
    }
    std::string hostName(std::string_view dosPath) override { return real_.hostName(dosPath); }
    FileStatus copy(std::string_view from, std::string_view to) override;
    FileStatus backUp(std::string_view from, std::string_view to) override;
    FileStatus remove(std::string_view dosPath) override { return real_.remove(dosPath); }
    void settleSave(std::string_view dosPath) override { real_.settleSave(dosPath); }

  private:
    static constexpr auto kOperations = static_cast<std::size_t>(FileOperation::kCount);

    // The error the first of these steps is to fail with now (each faulted step before it that
    // is spared counts as gone through), or 0 when all go through.
    FileStatus fault(std::initializer_list<FileOperation> steps);
    FileStatus asDos(FileStatus status) const;

    PosixFiles real_;
    std::array<int, kOperations> faults_{};
    std::array<int, kOperations> spared_{};
    bool answerAsDos_ = false;
};

}  // namespace platform
