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
constexpr int kNoMoreFiles = 18;  // find first: no file by that name
constexpr int kFileExists = 80;
}  // namespace dos_error

// A file's DOS path in a directory: "C:\TOLVANE" and "CITYZONE.DB" give "C:\TOLVANE\CITYZONE.DB".
inline std::string joinPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (path.empty() || path.back() != '\\') path += '\\';
    return path + std::string(name);
}

// DOS file attributes.
constexpr std::uint16_t kAttributeReadOnly = 0x01, kAttributeDirectory = 0x10,
                        kAttributeArchive = 0x20;

// What a file operation came to: its DOS error, and when it failed on the host, why in the few
// words a message uses ("permission denied", "read-only file system", "no such folder"; empty
// when it did not fail there). The two travel together, so a message made later still tells
// the reason of its own failure.
struct FileStatus {
    int error = dos_error::kNone;
    std::string reason;
};

struct FileInfo {
    int error = dos_error::kNone;
    std::uint32_t size = 0;
};

struct ReadResult {
    int error = dos_error::kNone;
    std::vector<std::uint8_t> bytes;  // what was read, up to the size asked for
    std::string reason;               // as FileStatus has it
};

// The decision of a read-modify-write (Files::update): given what the file holds now, the
// bytes to put in its place (0), or a code of the caller's own (a negative number, never a DOS
// error) for leaving it as it is.
class FileChange {
  public:
    virtual int change(const ReadResult& now, std::vector<std::uint8_t>& replacement) = 0;

  protected:
    ~FileChange() = default;
};

class Files {
  public:
    virtual ~Files() = default;

    // The current drive letter (upper case) and the current directory of a drive as DOS reports
    // it: without the drive and the leading backslash, "" at the root.
    virtual char currentDrive() = 0;
    virtual std::string currentDirectory(char drive) = 0;

    // Opens the file for reading and closes it again: 0, or the DOS error of the open.
    virtual FileStatus probe(std::string_view dosPath) = 0;
    // Reads up to maxBytes from the start of the file. Only regular files are read, and none
    // is opened in a way that could block (a FIFO or a device is refused with 5).
    virtual ReadResult read(std::string_view dosPath, std::size_t maxBytes) = 0;
    // Replaces the file whole and atomically: a temporary file in the same folder, flushed,
    // renamed over the old one, the folder flushed. A symbolic link is followed: its target is
    // replaced and the link stays. A file the user may not write, or one that is no regular
    // file, is refused (5). On failure the old file is as it was. 0 or a DOS error.
    virtual FileStatus replace(std::string_view dosPath, std::span<const std::uint8_t> bytes) = 0;
    // Reads the file (up to maxBytes), lets `change` decide on what it holds now and replaces
    // it as replace() does, with no other instance of the program able to save into the same
    // folder in between. 0, the change's own code, or a DOS error. A system that runs one
    // program at a time needs nothing more than the read and the replace.
    virtual FileStatus update(std::string_view dosPath, std::size_t maxBytes, FileChange& change) {
        std::vector<std::uint8_t> replacement;
        if (const int refused = change.change(read(dosPath, maxBytes), replacement); refused != 0)
            return {refused, ""};
        return replace(dosPath, replacement);
    }

    // Finds a normal file (not a directory): its size, or the DOS error (2, 3 or 18).
    virtual FileInfo findFile(std::string_view dosPath) = 0;
    // The DOS attribute word of a file or directory. A directory has bit 0x10 set, often with
    // others (DOS gives many folders 0x30, directory and archive): test the bit, not the word.
    virtual FileStatus attributes(std::string_view dosPath, std::uint16_t& attributes) = 0;
    virtual FileStatus makeDirectory(std::string_view dosPath) = 0;
    // Changes the current directory of the path's drive.
    virtual FileStatus changeDirectory(std::string_view dosPath) = 0;
    virtual FileStatus selectDrive(char drive) = 0;
    // 0xF8 for a fixed disk, 0xF0 for a removable one; an unmapped drive is an error.
    virtual FileStatus mediaDescriptor(char drive, std::uint8_t& descriptor) = 0;
    // The path with every component spelled as the existing entry is (the case of the host's
    // names kept), so that a file written again keeps its name.
    virtual std::string existingName(std::string_view dosPath) = 0;
    // The host's name of what a DOS path names, for telling the user where it is; empty when
    // the path lies on no drive.
    virtual std::string hostName(std::string_view dosPath) = 0;
    // Copies a file; `to` may name a directory. Copying a file onto itself leaves it whole.
    // The copy keeps the source's permission bits.
    virtual FileStatus copy(std::string_view from, std::string_view to) = 0;
    // Makes `to` a file of its own holding what `from` holds, complete or not at all; refused
    // when `to` exists (80 here, but DOS answers 5 as often: ask whether the name exists to
    // tell). The way to keep a backup while the original is replaced.
    virtual FileStatus backUp(std::string_view from, std::string_view to) = 0;
    // Removes a file (not a directory).
    virtual FileStatus remove(std::string_view dosPath) = 0;
    // Finishes or undoes a replace() of the file that was cut short (the machine switched off
    // halfway), so that the file is there whole, the old one or the new. Where a replace is one
    // atomic step, as on Linux, there is nothing to do.
    virtual void settleSave(std::string_view /*dosPath*/) {}
};

}  // namespace platform
