// DOS files and directories. Paths are DOS paths ("C:\TARNWELL\cityzone.db", "localdst.db");
// the implementation resolves them on the host through a drive map.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// DOS error codes the program reports or passes on.
namespace dos_error {
constexpr int kNone = 0;
constexpr int kInvalidFunction = 1;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kInvalidDrive = 15;
constexpr int kWriteFault = 29;
constexpr int kReadFault = 30;
}  // namespace dos_error

// The operations a test can make fail.
enum class FileOperation { kOpen, kRead, kCreate, kWrite, kFlush, kRename, kMakeDirectory };

struct ReadResult {
    int error = dos_error::kNone;
    std::vector<std::uint8_t> bytes;  // what was read, up to the size asked for
};

class Files {
public:
    virtual ~Files() = default;

    // The current drive letter (upper case) and the current directory of a drive as DOS reports
    // it: without the drive and the leading backslash, "" at the root.
    virtual char currentDrive() = 0;
    virtual std::string currentDirectory(char drive) = 0;

    // Opens the file for reading and closes it again: 0, or the DOS error of the open.
    virtual int probe(std::string_view dosPath) = 0;
    // Reads up to maxBytes from the start of the file.
    virtual ReadResult read(std::string_view dosPath, std::size_t maxBytes) = 0;
    // Replaces the file whole and atomically: a temporary file in the same folder, flushed,
    // renamed over the old one. On failure the old file is as it was. 0 or a DOS error.
    virtual int replace(std::string_view dosPath, std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace platform
