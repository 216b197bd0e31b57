#include "platform/posix_files.h"

#include <dirent.h>
#include <sys/syscall.h>
#include <linux/openat2.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>
#include <system_error>
#include <vector>

#include "platform/descriptor.h"
#include "platform/link_walk.h"
#include "platform/temporary_file.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// The host's reason of the last failure that was turned into a DOS error, for messages that
// say more than DOS could. One program, one thread: a plain variable does.
int lastHostError = 0;
// The link refused in a shared folder, when that was the failure.
fs::path lastRefusedLink;

int dosErrorOf(int error, const fs::path& path) {
    lastHostError = error;
    switch (error) {
        case ENOENT: {
            std::error_code ignored;
            return fs::is_directory(path.parent_path(), ignored) ? dos_error::kFileNotFound
                                                                 : dos_error::kPathNotFound;
        }
        case ENOTDIR:
            return dos_error::kPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case ENXIO:
            return dos_error::kAccessDenied;
        default:
            return dos_error::kWriteFault;
    }
}

// Opens a regular file for reading. Anything else (a FIFO, a device, a directory) is refused
// before it is opened, and the open itself never waits: a FIFO that appears in between opens
// without blocking and is refused by its type.
// `info` is then the open file's own.
int openRegular(const fs::path& path, Descriptor& file, struct stat& info) {
    if (::stat(path.c_str(), &info) != 0) return dosErrorOf(errno, path);
    if (!S_ISREG(info.st_mode)) return dos_error::kAccessDenied;
    file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.fd < 0) return dosErrorOf(errno, path);
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return dos_error::kAccessDenied;
    return dos_error::kNone;
}

// Copies what is left of `from` to `to`: by the kernel where it can (copy_file_range), else
// through a bounded buffer.
bool copyAll(int from, int to) {
    for (;;) {
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, 1 << 20, 0);
        if (n > 0) continue;
        if (n == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        break;  // another file system, or a kernel without it: the buffer does
    }
    std::vector<std::uint8_t> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!writeAll(to, std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n))))
            return false;
    }
}

// The extended attributes of the file a save replaces, onto its successor: the POSIX ACL among
// them (system.posix_acl_access, copied as it is: its mask stays the mask), as cp
// --preserve=all keeps them. An attribute the program may not set (security.*, for a user) is
// left behind; the permission bits are already the old file's.
void copyAttributes(int from, int to) {
    const ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size <= 0) return;
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t got = ::flistxattr(from, names.data(), names.size());
    if (got <= 0) return;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);
         at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        const ssize_t length = ::fgetxattr(from, name, nullptr, 0);
        if (length < 0) continue;
        std::vector<char> value(static_cast<std::size_t>(length));
        if (::fgetxattr(from, name, value.data(), value.size()) != length) continue;
        [[maybe_unused]] const int ignored = ::fsetxattr(to, name, value.data(), value.size(), 0);
    }
}

// A folder below a drive's root, opened without following any link on the way: by openat2
// beneath the root (Linux 5.6 and later), else component by component with O_NOFOLLOW.
// -1 and errno on failure (ELOOP or EXDEV where a link stood in the way).
int openFolderBeneath(const fs::path& root, const fs::path& relative) {
    Descriptor base{::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    if (base.fd < 0) return -1;
    if (relative.empty() || relative == ".") return ::fcntl(base.fd, F_DUPFD_CLOEXEC, 0);
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, base.fd, relative.c_str(), &how, sizeof how);
    if (fd >= 0 || errno != ENOSYS) return static_cast<int>(fd);
    int current = ::fcntl(base.fd, F_DUPFD_CLOEXEC, 0);
    for (const auto& part : relative) {
        if (part == ".") continue;
        if (part == "..") {
            ::close(current);
            errno = EXDEV;
            return -1;
        }
        const int next = ::openat(current, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(current);
        if (next < 0) return -1;
        current = next;
    }
    return current;
}

}  // namespace

// A folder held open beneath its drive, and a name in it.
struct PosixFiles::Folder {
    Descriptor fd{-1};
    std::string leaf;
};

// A temporary file in a folder held open, removed again unless it was given its final name.
struct PosixFiles::Temporary {
    Folder folder;  // where it and its final name are
    TemporaryFile file;
};

int PosixFiles::openFolder(char drive, const fs::path& path, Folder& folder) {
    const auto root = drives_.root(drive);
    if (!root) return dos_error::kInvalidDrive;
    const fs::path relative = path.parent_path().lexically_normal().lexically_relative(*root);
    if (relative.empty() || *relative.begin() == "..") return dos_error::kPathNotFound;
    folder.leaf = path.filename().string();
    folder.fd.fd = openFolderBeneath(*root, relative);
    if (folder.fd.fd < 0) {
        lastHostError = errno == ELOOP || errno == EXDEV ? ENOENT : errno;
        return dos_error::kPathNotFound;
    }
    return dos_error::kNone;
}

int PosixFiles::openForReading(const HostPath& path, int& fd, struct stat& info) {
    fd = -1;
    if (path.outside) {  // the program's own tlv.exe, through its link
        Descriptor file{-1};
        const int error = openRegular(path.real, file, info);
        if (error == dos_error::kNone) std::swap(fd, file.fd);
        return error;
    }
    Folder folder;
    if (const int error = openFolder(path.drive, path.real, folder); error != 0) return error;
    // Only regular files are opened (a FIFO or a device is refused by its type first), and
    // the open itself never waits nor follows a link swapped in since.
    if (::fstatat(folder.fd.fd, folder.leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return dosErrorOf(errno, path.real);
    // A link where the resolved file should be: one that leads round in a loop (or one swapped
    // in since), never followed.
    if (S_ISLNK(info.st_mode)) return dosErrorOf(ELOOP, path.real);
    if (!S_ISREG(info.st_mode)) return dos_error::kAccessDenied;
    fd = ::openat(folder.fd.fd, folder.leaf.c_str(),
                  O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return dosErrorOf(errno, path.real);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        fd = -1;
        return dos_error::kAccessDenied;
    }
    return dos_error::kNone;
}

fs::path PosixFiles::workingDirectory() const {
    if (workingDirectory_) return *workingDirectory_;
    std::error_code error;
    return fs::current_path(error);
}

std::optional<DriveMap::Location> PosixFiles::here() const {
    if (here_) return *here_;
    const fs::path cwd = workingDirectory();
    here_ = cwd.empty() ? std::nullopt : drives_.locate(cwd);
    return *here_;
}

std::optional<std::string> PosixFiles::locationError() const {
    if (here()) return std::nullopt;
    return "The working directory " + workingDirectory().string() +
           " lies on no DOS drive (see TLV_DRIVE_<letter>).";
}

char PosixFiles::currentDrive() {
    const auto location = here();
    return location ? location->drive : 'C';
}

std::string PosixFiles::currentDirectory(char drive) {
    const auto location = here();
    if (location && location->drive == drive) return location->directory;
    const auto other = otherDirectories_.find(drive);
    return other == otherDirectories_.end() ? "" : other->second;
}

PosixFiles::HostPath PosixFiles::hostPath(std::string_view dosPath) {
    lastHostError = 0;  // every operation starts here: no reason of an older failure stays
    lastRefusedLink.clear();
    // A relative path starts at the current directory of its own drive. The working directory
    // is located once: each look costs the file system a canonical path.
    const auto location = here();
    const char current = location ? location->drive : 'C';
    char drive = current;
    if (dosPath.size() >= 2 && dosPath[1] == ':')
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(dosPath[0])));
    std::string directory;
    if (location && drive == current) {
        directory = location->directory;
    } else if (const auto other = otherDirectories_.find(drive); other != otherDirectories_.end()) {
        directory = other->second;
    }
    const auto host = drives_.resolve(dosPath, current, directory);
    if (!host) return {dos_error::kInvalidDrive, {}, {}};
    // Symbolic links are followed, but never out of the drive: the drive is all DOS can see;
    // and never one that another user planted in a shared folder, as the kernel would refuse.
    HostPath result;
    result.drive = drive;
    const WalkedPath real = resolveLinks(*host);
    // A loop is left for the open to find, which names it as such.
    result.real = real.error == 0 ? real.path : host->lexically_normal();
    result.named = result.real;
    const WalkedPath folder = resolveLinks(host->parent_path());
    if (folder.error == 0 && host->has_filename() && *host != drives_.root(drive))
        result.named = folder.path / host->filename();
    for (const WalkedPath* walked : {&folder, &real}) {
        if (walked->error != EACCES) continue;
        lastHostError = EACCES;
        lastRefusedLink = walked->refused;
        result.error = dos_error::kAccessDenied;
        return result;
    }
    if (!drives_.holds(drive, result.real) || !drives_.holds(drive, result.named)) {
        result.error = dos_error::kPathNotFound;
        lastHostError = ENOENT;
    }
    return result;
}

void PosixFiles::allowReadingThrough(const fs::path& link) {
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(link.parent_path(), error);
    readableLinks_.push_back((error ? link.parent_path() : folder) / link.filename());
}

PosixFiles::HostPath PosixFiles::readablePath(std::string_view dosPath) {
    HostPath path = hostPath(dosPath);
    if (path.error != dos_error::kPathNotFound) return path;
    // The link itself is where it was allowed (inside the drive: hostPath resolved its
    // folder there); only what it leads to lies outside.
    std::error_code error;
    if (fs::is_symlink(path.named, error) &&
        std::find(readableLinks_.begin(), readableLinks_.end(), path.named) != readableLinks_.end()) {
        path.error = dos_error::kNone;
        path.outside = true;
    }
    return path;
}

std::optional<int> PosixFiles::probeBeneath(std::string_view dosPath) {
    const auto location = here();
    if (!location) return std::nullopt;
    const auto spelt = drives_.spell(dosPath, location->drive, location->directory);
    if (!spelt) return std::nullopt;
    // A file of the process's own working directory is opened beneath it (which lies on
    // the drive): the drive's root need not be opened for it.
    fs::path below = spelt->below;
    Descriptor base{AT_FDCWD};
    const auto here = drives_.spell("\\" + location->directory, location->drive, "");
    const auto [end, at] =
        here ? std::mismatch(here->below.begin(), here->below.end(), below.begin(), below.end())
             : std::pair{fs::path::iterator(), below.begin()};
    const bool inWorkingDirectory = !workingDirectory_ && spelt->drive == location->drive &&
                                    (!here || end == here->below.end()) && at != below.end();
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
    lastHostError = 0;
    return fault(FileOperation::kOpen);
}

int PosixFiles::probe(std::string_view dosPath) {
    if (const auto quick = probeBeneath(dosPath)) return *quick;
    const auto path = readablePath(dosPath);
    if (!path) return path.error;
    if (const int error = fault(FileOperation::kOpen)) return error;
    Descriptor file{-1};
    struct stat info {};
    return openForReading(path, file.fd, info);
}

ReadResult PosixFiles::read(std::string_view dosPath, std::size_t maxBytes) {
    const auto path = readablePath(dosPath);
    if (!path) return {path.error, {}};
    return readHost(path, maxBytes);
}

ReadResult PosixFiles::readHost(const HostPath& path, std::size_t maxBytes, unsigned* mode) {
    ReadResult result;
    if (const int error = fault(FileOperation::kOpen)) return {error, {}};
    Descriptor file{-1};
    struct stat info {};
    if (const int error = openForReading(path, file.fd, info); error != 0) return {error, {}};
    if (mode != nullptr) *mode = info.st_mode & 07777;
    if (const int error = fault(FileOperation::kRead)) return {error, {}};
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

int PosixFiles::replace(std::string_view dosPath, std::span<const std::uint8_t> bytes) {
    const auto path = hostPath(dosPath);
    if (!path) return path.error;
    return replaceHost(path.drive, path.real, bytes);
}

namespace {

// How long a save waits for another instance's save into the same folder to end: a save takes
// milliseconds, so a lock held longer than this belongs to a program that hangs.
constexpr auto kLockPatience = std::chrono::seconds(5);

// Holds the lock of a folder (flock on the folder itself: a lock on the file would be lost
// with the file when a save renames its successor over it) while it lives.
struct FolderLock {
    Descriptor fd{-1};
    // 0, or the errno of the failure: EWOULDBLOCK when another instance keeps it too long.
    int take(int folder) {
        fd.fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A folder that may be searched but not read cannot be locked: nobody can, so saving
        // into it without the lock is no worse than it was.
        if (fd.fd < 0) return 0;
        const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
        while (::flock(fd.fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) return 0;
            if (std::chrono::steady_clock::now() >= deadline) return EWOULDBLOCK;
            const timespec pause{0, 5'000'000};
            ::nanosleep(&pause, nullptr);
        }
        return 0;
    }
};

}  // namespace

int PosixFiles::update(std::string_view dosPath, std::size_t maxBytes, FileChange& change) {
    const auto path = hostPath(dosPath);
    if (!path) return path.error;
    Folder folder;
    if (const int error = openFolder(path.drive, path.real, folder); error != 0) return error;
    FolderLock lock;
    if (const int error = lock.take(folder.fd.fd); error != 0) {
        lastHostError = error;
        return dos_error::kAccessDenied;
    }
    std::vector<std::uint8_t> replacement;
    if (const int refused = change.change(readHost(path, maxBytes), replacement); refused != 0)
        return refused;
    return replaceHost(path.drive, path.real, replacement);
}

int PosixFiles::writeTemporary(char drive, const fs::path& target,
                               const std::function<bool(int)>& fill, std::optional<unsigned> mode,
                               Temporary& temporary) {
    if (const int error = openFolder(drive, target, temporary.folder); error != 0) return error;
    const int folder = temporary.folder.fd.fd;
    const char* leaf = temporary.folder.leaf.c_str();
    struct stat old {};
    const bool exists = ::fstatat(folder, leaf, &old, AT_SYMLINK_NOFOLLOW) == 0;
    // DOS refuses to create over a read-only file; the host's rights say what read-only is.
    if (exists && !S_ISREG(old.st_mode)) {
        // A link still there once the links were resolved leads round in a loop.
        lastHostError = S_ISLNK(old.st_mode) ? ELOOP : S_ISDIR(old.st_mode) ? EISDIR : 0;
        return dos_error::kAccessDenied;
    }
    if (exists && ::faccessat(folder, leaf, W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
        lastHostError = errno;
        return dos_error::kAccessDenied;
    }
    if (const int error = fault(FileOperation::kCreate)) return error;
    if (const int error = temporary.file.create(folder, temporary.folder.leaf); error != 0)
        return dosErrorOf(error, target);
    // A replaced file keeps its owner (when the program may give it) and its permissions; a
    // new one gets the usual ones under the umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (exists && ::geteuid() == 0) {
        [[maybe_unused]] const int ignored = ::fchown(temporary.file.fd(), old.st_uid, old.st_gid);
    }
    // The permission bits only: a copy or a save never carries set-user-ID, set-group-ID or
    // the sticky bit, so that a user's set-user-ID file copied by root never becomes a
    // program that runs as root.
    const mode_t bits = (mode     ? static_cast<mode_t>(*mode)
                         : exists ? old.st_mode
                                  : (0666 & ~mask)) &
                        0777;
    if (::fchmod(temporary.file.fd(), bits) != 0) return dosErrorOf(errno, target);
    if (exists) {
        Descriptor previous{::openat(folder, leaf, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)};
        if (previous.fd >= 0) copyAttributes(previous.fd, temporary.file.fd());
    }
    if (const int error = fault(FileOperation::kWrite)) return error;
    if (!fill(temporary.file.fd())) return dosErrorOf(errno, target);
    if (const int error = fault(FileOperation::kFlush)) return error;
    if (const int error = temporary.file.flush(); error != 0) return dosErrorOf(error, target);
    return dos_error::kNone;
}

int PosixFiles::replaceHost(char drive, const fs::path& target,
                            std::span<const std::uint8_t> bytes, std::optional<unsigned> mode) {
    return replaceHostWith(drive, target, [&](int fd) { return writeAll(fd, bytes); }, mode);
}

int PosixFiles::replaceHostWith(char drive, const fs::path& target,
                                const std::function<bool(int)>& fill,
                                std::optional<unsigned> mode) {
    Temporary temporary;
    if (const int error = writeTemporary(drive, target, fill, mode, temporary); error != 0)
        return error;
    if (const int error = fault(FileOperation::kRename)) return error;
    if (const int error = temporary.file.renameOver(); error != 0) return dosErrorOf(error, target);
    return dos_error::kNone;
}

int PosixFiles::backUp(std::string_view from, std::string_view to) {
    const auto source = hostPath(from), target = hostPath(to);
    if (!source) return source.error;
    if (!target) return target.error;
    unsigned mode = 0;
    const ReadResult old = readHost(source, std::numeric_limits<std::size_t>::max(), &mode);
    if (old.error != 0) return old.error;
    Temporary temporary;
    if (const int error = writeTemporary(
            target.drive, target.named, [&](int fd) { return writeAll(fd, old.bytes); }, mode,
            temporary);
        error != 0)
        return error;
    const int folder = temporary.folder.fd.fd;
    struct stat info {};
    if (::fstatat(folder, temporary.folder.leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return dos_error::kFileExists;
    if (const int error = fault(FileOperation::kRename)) return error;
    // A link to the finished copy gives it its name, and refuses as DOS would when the name is
    // taken, without a moment in which a half-written backup carries it.
    if (const int error = temporary.file.linkAsNew(); error != 0)
        return error == EEXIST ? dos_error::kFileExists : dosErrorOf(error, target.named);
    return dos_error::kNone;
}

int PosixFiles::remove(std::string_view dosPath) {
    const auto path = hostPath(dosPath);
    if (!path) return path.error;
    Folder folder;
    if (const int error = openFolder(path.drive, path.named, folder); error != 0) return error;
    if (::unlinkat(folder.fd.fd, folder.leaf.c_str(), 0) != 0) return dosErrorOf(errno, path.named);
    flushFolder(folder.fd.fd);
    return dos_error::kNone;
}

}  // namespace platform

namespace platform {

FileInfo PosixFiles::findFile(std::string_view dosPath) {
    const auto path = readablePath(dosPath);
    if (!path) return {path.error, 0};
    if (const int error = fault(FileOperation::kOpen)) return {error, 0};
    struct stat info {};
    if (::stat(path.real.c_str(), &info) != 0) {
        const int error = dosErrorOf(errno, path.real);
        return {error == dos_error::kFileNotFound ? dos_error::kNoMoreFiles : error, 0};
    }
    if (!S_ISREG(info.st_mode)) return {dos_error::kNoMoreFiles, 0};
    return {dos_error::kNone,
            static_cast<std::uint32_t>(std::min<off_t>(info.st_size, 0xFFFFFFFF))};
}

int PosixFiles::attributes(std::string_view dosPath, std::uint16_t& attributes) {
    const auto path = hostPath(dosPath);
    if (!path) return path.error;
    struct stat info {};
    if (::stat(path.real.c_str(), &info) != 0) return dosErrorOf(errno, path.real);
    if (S_ISDIR(info.st_mode)) {
        attributes = kAttributeDirectory;
    } else {
        attributes = kAttributeArchive;
        if (::faccessat(AT_FDCWD, path.real.c_str(), W_OK, AT_EACCESS) != 0)
            attributes |= kAttributeReadOnly;
    }
    return dos_error::kNone;
}

int PosixFiles::makeDirectory(std::string_view dosPath) {
    const auto path = hostPath(dosPath);
    if (!path) return path.error;
    if (const int error = fault(FileOperation::kMakeDirectory)) return error;
    Folder folder;
    if (const int error = openFolder(path.drive, path.named, folder); error != 0) return error;
    if (::mkdirat(folder.fd.fd, folder.leaf.c_str(), 0777) != 0) {
        const int error = errno;
        dosErrorOf(error, path.named);
        return error == EEXIST ? dos_error::kAccessDenied : dosErrorOf(error, path.named);
    }
    return dos_error::kNone;
}

int PosixFiles::enter(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        lastHostError = errno;
        return dos_error::kPathNotFound;
    }
    if (!S_ISDIR(info.st_mode)) {
        lastHostError = ENOTDIR;
        return dos_error::kPathNotFound;
    }
    here_.reset();
    if (workingDirectory_) {
        workingDirectory_ = folder;
        return dos_error::kNone;
    }
    if (::chdir(folder.c_str()) == 0) return dos_error::kNone;
    lastHostError = errno;
    return dos_error::kPathNotFound;
}

int PosixFiles::changeDirectory(std::string_view dosPath) {
    char drive = currentDrive();
    if (dosPath.size() >= 2 && dosPath[1] == ':')
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(dosPath[0])));
    const auto path = hostPath(dosPath);
    if (!path) return path.error;
    if (drive == currentDrive()) return enter(path.real);
    struct stat info {};
    if (::stat(path.real.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return dos_error::kPathNotFound;
    const auto location = drives_.locate(path.real);
    otherDirectories_[drive] = location ? location->directory : "";
    return dos_error::kNone;
}

int PosixFiles::selectDrive(char drive) {
    drive = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
    const auto root = drives_.root(drive);
    if (!root) return dos_error::kInvalidDrive;
    const char current = currentDrive();
    if (drive == current) return dos_error::kNone;
    const std::string directory = currentDirectory(drive);
    otherDirectories_[current] = currentDirectory(current);
    std::string host = directory;
    for (char& c : host) c = c == '\\' ? '/' : c;
    const int error = enter(*root / host);
    if (error == dos_error::kNone) otherDirectories_.erase(drive);
    return error;
}

int PosixFiles::mediaDescriptor(char drive, std::uint8_t& descriptor) {
    const auto root = drives_.root(drive);
    if (!root) return dos_error::kInvalidDrive;
    struct stat info {};
    if (::stat(root->c_str(), &info) != 0) return dos_error::kInvalidDrive;
    // The block device the drive's folder lies on says whether it can be taken out.
    const std::string device = "/sys/dev/block/" + std::to_string(major(info.st_dev)) + ":" +
                               std::to_string(minor(info.st_dev));
    bool removable = false;
    for (const char* file : {"/removable", "/../removable"}) {
        std::FILE* in = std::fopen((device + file).c_str(), "r");
        if (in == nullptr) continue;
        removable = std::fgetc(in) == '1';
        std::fclose(in);
        break;
    }
    descriptor = removable ? 0xF0 : 0xF8;
    return dos_error::kNone;
}

std::string PosixFiles::existingName(std::string_view dosPath) {
    const auto path = hostPath(dosPath);
    if (!path) return std::string(dosPath);
    const auto location = drives_.locate(path.named);
    if (!location) return std::string(dosPath);
    return std::string(1, location->drive) + ":\\" + location->directory;
}

std::string reasonInWords(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "permission denied";
        case EROFS:
            return "read-only file system";
        case ENOENT:
            return "no such folder";
        case ENOTDIR:
        case EEXIST:
            return "not a directory";
        case ENOSPC:
        case EDQUOT:
            return "disk full";
        case EFBIG:
            return "file too large";
        case ELOOP:
            return "link loop";
        case EWOULDBLOCK:
            return "in use by another tlv";
        case 0:
            return "";
        default:
            return std::error_code(error, std::generic_category()).message();
    }
}

std::string PosixFiles::failureReason() {
    if ((lastHostError == EACCES || lastHostError == EPERM) && !lastRefusedLink.empty())
        return "a link another user put in a shared folder: " + lastRefusedLink.string();
    // DOS's "file exists" is the one failure where the name, not the folder, is in the way.
    if (lastHostError == EEXIST) return "a file of that name is there";
    return reasonInWords(lastHostError);
}

std::string PosixFiles::hostName(std::string_view dosPath) {
    const auto path = hostPath(dosPath);
    return path ? path.named.string() : "";
}

int PosixFiles::copy(std::string_view from, std::string_view to) {
    const auto source = readablePath(from);
    auto target = hostPath(to);
    if (!source) return source.error;
    if (!target) return target.error;
    fs::path into = target.real;
    std::error_code error;
    // Into a directory the copy keeps the name it was copied by, as DOS's COPY does: a link is
    // copied as a file of the link's name holding what it leads to.
    if (fs::is_directory(into, error)) into /= source.named.filename();
    // Copying a file onto itself (installing into the directory the program runs from) is
    // nothing to do: reading and rewriting it could only lose it.
    if (fs::equivalent(source.real, into, error)) return dos_error::kNone;
    // Streamed from file to file (a companion may be large), never held whole in memory.
    if (const int error = fault(FileOperation::kOpen)) return error;
    Descriptor file{-1};
    struct stat info {};
    if (const int error = openForReading(source, file.fd, info); error != 0) return error;
    if (const int error = fault(FileOperation::kRead)) return error;
    return replaceHostWith(target.drive, into, [&](int fd) { return copyAll(file.fd, fd); },
                           info.st_mode & 07777);
}

}  // namespace platform
