// Reading: only regular files are opened, never in a way that could block, and never through a
// link that leads off the drive (but the one allowed to be read through).
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/posix_files_parts.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// Opens a regular file for reading. Anything else (a FIFO, a device, a directory) is refused
// before it is opened, and the open itself never waits: a FIFO that appears in between opens
// without blocking and is refused by its type. `info` is then the open file's own.
FileStatus openRegular(const fs::path& path, Descriptor& file, struct stat& info) {
    if (::stat(path.c_str(), &info) != 0) return hostFailure(errno, path);
    if (!S_ISREG(info.st_mode)) return {dos_error::kAccessDenied, ""};
    file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.fd < 0) return hostFailure(errno, path);
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return {dos_error::kAccessDenied, ""};
    return {};
}

}  // namespace

FileStatus PosixFiles::openForReading(const HostPath& path, int& fd, struct stat& info) {
    fd = -1;
    if (path.outside) {  // the program's own tlv.exe, through its link
        Descriptor file{-1};
        FileStatus opened = openRegular(path.real, file, info);
        if (opened.error == dos_error::kNone) std::swap(fd, file.fd);
        return opened;
    }
    Folder folder;
    if (FileStatus opened = openFolder(path.drive, path.real, folder); opened.error != 0)
        return opened;
    // Only regular files are opened (a FIFO or a device is refused by its type first), and
    // the open itself never waits nor follows a link swapped in since.
    if (::fstatat(folder.fd.fd, folder.leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return hostFailure(errno, path.real);
    // A link where the resolved file should be: one that leads round in a loop (or one swapped
    // in since), never followed.
    if (S_ISLNK(info.st_mode)) return hostFailure(ELOOP, path.real);
    if (!S_ISREG(info.st_mode)) return {dos_error::kAccessDenied, ""};
    fd = ::openat(folder.fd.fd, folder.leaf.c_str(),
                  O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return hostFailure(errno, path.real);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        fd = -1;
        return {dos_error::kAccessDenied, ""};
    }
    return {};
}

std::optional<FileStatus> PosixFiles::probeBeneath(std::string_view dosPath) {
    const auto location = here();
    if (!location) return std::nullopt;
    const auto spelt = drives_.spell(dosPath, location->drive, location->directory);
    if (!spelt) return std::nullopt;
    // A file of the process's own working directory is opened beneath it (which lies on
    // the drive): the drive's root need not be opened for it.
    fs::path below = spelt->below;
    Descriptor base{AT_FDCWD};
    const auto cwd = drives_.spell("\\" + location->directory, location->drive, "");
    const auto [end, at] =
        cwd ? std::mismatch(cwd->below.begin(), cwd->below.end(), below.begin(), below.end())
            : std::pair{fs::path::iterator(), below.begin()};
    const bool inWorkingDirectory = !workingDirectory_ && spelt->drive == location->drive &&
                                    (!cwd || end == cwd->below.end()) && at != below.end();
    if (inWorkingDirectory) {
        fs::path rest;
        for (auto part = at; part != below.end(); ++part) rest /= *part;
        below = rest;
    } else {
        base.fd = ::open(drives_.root(spelt->drive)->c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (base.fd < 0) return std::nullopt;
    }
    open_how how{};
    how.flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    Descriptor file{
        static_cast<int>(::syscall(SYS_openat2, base.fd, below.c_str(), &how, sizeof how))};
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileStatus{};
}

FileStatus PosixFiles::probe(std::string_view dosPath) {
    if (auto quick = probeBeneath(dosPath)) return *quick;
    const auto path = readablePath(dosPath);
    if (!path) return path.status;
    Descriptor file{-1};
    struct stat info {};
    return openForReading(path, file.fd, info);
}

ReadResult PosixFiles::read(std::string_view dosPath, std::size_t maxBytes) {
    const auto path = readablePath(dosPath);
    if (!path) return {path.status.error, {}, path.status.reason};
    return readHost(path, maxBytes);
}

ReadResult PosixFiles::readHost(const HostPath& path, std::size_t maxBytes, unsigned* mode) {
    ReadResult result;
    Descriptor file{-1};
    struct stat info {};
    if (FileStatus opened = openForReading(path, file.fd, info); opened.error != 0)
        return {opened.error, {}, std::move(opened.reason)};
    if (mode != nullptr) *mode = info.st_mode & 07777;
    std::size_t done = 0;
    std::uint8_t buffer[65536];
    while (done < maxBytes) {
        const std::size_t want = std::min(sizeof buffer, maxBytes - done);
        const ssize_t n = ::read(file.fd, buffer, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = dos_error::kReadFault;
            break;
        }
        if (n == 0) break;
        result.bytes.insert(result.bytes.end(), buffer, buffer + n);
        done += static_cast<std::size_t>(n);
    }
    return result;
}

FileInfo PosixFiles::findFile(std::string_view dosPath) {
    const auto path = readablePath(dosPath);
    if (!path) return {path.status.error, 0};
    struct stat info {};
    if (::stat(path.real.c_str(), &info) != 0) {
        const int error = dosErrorOf(errno, path.real);
        return {error == dos_error::kFileNotFound ? dos_error::kNoMoreFiles : error, 0};
    }
    if (!S_ISREG(info.st_mode)) return {dos_error::kNoMoreFiles, 0};
    return {dos_error::kNone,
            static_cast<std::uint32_t>(std::min<off_t>(info.st_size, 0xFFFFFFFF))};
}

FileStatus PosixFiles::attributes(std::string_view dosPath, std::uint16_t& attributes) {
    const auto path = hostPath(dosPath);
    if (!path) return path.status;
    struct stat info {};
    if (::stat(path.real.c_str(), &info) != 0) return hostFailure(errno, path.real);
    if (S_ISDIR(info.st_mode)) {
        attributes = kAttributeDirectory;
    } else {
        attributes = kAttributeArchive;
        if (::faccessat(AT_FDCWD, path.real.c_str(), W_OK, AT_EACCESS) != 0)
            attributes |= kAttributeReadOnly;
    }
    return {};
}

}  // namespace platform
