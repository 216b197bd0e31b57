// Files on the host's file system, reached through the drive map. The class's work is spread
// by job: where a DOS path lies (posix_files_paths.cpp), reading (posix_files_read.cpp), saving
// a file whole (posix_files_save.cpp), copies and backups (posix_files_copy.cpp), folders and
// drives (posix_files_folders.cpp).
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/drive_map.h"
#include "platform/files.h"
#include "platform/posix/host_error.h"

namespace platform {

class PosixFiles : public Files {
  public:
    // With a working directory given, it stands for the process's own (tests use this).
    explicit PosixFiles(DriveMap drives,
                        std::optional<std::filesystem::path> workingDirectory = std::nullopt)
        : drives_(std::move(drives)), workingDirectory_(std::move(workingDirectory)) {}

    // Why the working directory cannot serve as the current drive and directory, if it cannot.
    std::optional<std::string> locationError() const;

    // The one exception to the drive confinement: a symbolic link (a host path inside a drive)
    // that may be read through wherever it leads, as the tlv.exe that tlv --home makes to the
    // program itself. It is only ever read (found, probed, copied from); every write through
    // it, and every other link, stays inside its drive.
    void allowReadingThrough(const std::filesystem::path& link);

    char currentDrive() override;
    std::string currentDirectory(char drive) override;
    FileStatus probe(std::string_view dosPath) override;
    ReadResult read(std::string_view dosPath, std::size_t maxBytes) override;
    FileStatus replace(std::string_view dosPath, std::span<const std::uint8_t> bytes) override;
    FileStatus update(std::string_view dosPath, std::size_t maxBytes, FileChange& change) override;
    FileInfo findFile(std::string_view dosPath) override;
    FileStatus attributes(std::string_view dosPath, std::uint16_t& attributes) override;
    FileStatus makeDirectory(std::string_view dosPath) override;
    FileStatus changeDirectory(std::string_view dosPath) override;
    FileStatus selectDrive(char drive) override;
    FileStatus mediaDescriptor(char drive, std::uint8_t& descriptor) override;
    FileStatus copy(std::string_view from, std::string_view to) override;
    FileStatus backUp(std::string_view from, std::string_view to) override;
    FileStatus remove(std::string_view dosPath) override;
    std::string existingName(std::string_view dosPath) override;
    std::string hostName(std::string_view dosPath) override;

    // Where a DOS path lies on the host. A path that leads outside its drive's host folder,
    // through a symbolic link or otherwise, is "path not found" as DOS would say.
    struct HostPath {
        FileStatus status;            // 15 an unmapped drive, 3 a path out of its drive
        std::filesystem::path named;  // the entry itself: its folder resolved, a link kept
        std::filesystem::path real;   // every symbolic link resolved: the file read or written
        char drive = 0;               // the drive it lies on
        bool outside = false;         // real lies off the drive: the one link allowed to
        explicit operator bool() const { return status.error == dos_error::kNone; }
    };
    HostPath hostPath(std::string_view dosPath);
    // hostPath, but for reading: an allowed link may lead off the drive.
    HostPath readablePath(std::string_view dosPath);

  private:
    // Where the working directory lies: found once (each look costs the file system a
    // canonical path), again only after the program changes directory.
    std::optional<DriveMap::Location> here() const;
    mutable std::optional<std::optional<DriveMap::Location>> here_;
    // A probe's one-open answer where it can give one: the file opened beneath its drive's
    // root by the names as spelt, no link leading out of the drive, and it is a regular
    // file. Empty when only the full look can tell (a name of other case, a link to judge,
    // no such file...).
    std::optional<FileStatus> probeBeneath(std::string_view dosPath);
    std::vector<std::filesystem::path> readableLinks_;

    std::filesystem::path workingDirectory() const;
    // Makes a host folder the working directory (the process's own, or the stand-in's).
    FileStatus enter(const std::filesystem::path& folder);
    // The folder of a host path on a drive, opened beneath the drive's root with no link
    // followed on the way (openat2 with RESOLVE_BENEATH and RESOLVE_NO_SYMLINKS, or component
    // by component with O_NOFOLLOW on kernels before 5.6), and the path's last name in it.
    // The paths of hostPath are resolved already, so no link is needed; one swapped in since
    // makes the operation fail instead of leading it off the drive.
    struct Folder;
    FileStatus openFolder(char drive, const std::filesystem::path& path, Folder& folder);
    // Opens a regular file for reading, beneath its drive (or through the one allowed link).
    FileStatus openForReading(const HostPath& path, int& fd, struct stat& info);
    // Replaces a host file atomically; mode (when given) sets the new file's permission bits,
    // otherwise an existing file's are kept.
    FileStatus replaceHost(char drive, const std::filesystem::path& path,
                           std::span<const std::uint8_t> bytes,
                           std::optional<unsigned> mode = std::nullopt);
    // The same with what `fill` writes into the new file's descriptor (false: it failed).
    FileStatus replaceHostWith(char drive, const std::filesystem::path& path,
                               const std::function<bool(int)>& fill, std::optional<unsigned> mode);
    // A complete, flushed file of what `fill` writes, under a temporary name in the target's
    // folder.
    struct Temporary;
    FileStatus writeTemporary(char drive, const std::filesystem::path& target,
                              const std::function<bool(int)>& fill, std::optional<unsigned> mode,
                              Temporary& temporary);
    // Reads a host file; mode, when given, gets its permission bits.
    ReadResult readHost(const HostPath& path, std::size_t maxBytes, unsigned* mode = nullptr);

    DriveMap drives_;
    std::optional<std::filesystem::path> workingDirectory_;
    // The current directory of each drive that is not the current one (DOS keeps one per drive).
    std::map<char, std::string> otherDirectories_;
};

}  // namespace platform
