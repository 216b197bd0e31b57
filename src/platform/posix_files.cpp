#include "platform/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

namespace platform {
namespace fs = std::filesystem;
namespace {

// The host's reason of the last failure that was turned into a DOS error, for messages that
// say more than DOS could. One program, one thread: a plain variable does.
int lastHostError = 0;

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

// Closes a descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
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

// Flushes a folder, so that a name just given to a file survives a power cut.
void flushFolder(const fs::path& folder) {
    Descriptor directory{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (directory.fd >= 0) ::fsync(directory.fd);
}

// Removes the temporary files that saves into this folder left behind when they were killed.
// A save holds a lock on its temporary file until it is renamed, so a file that can be locked
// belongs to no save that is still running (this program's or another copy's).
constexpr std::time_t kStaleAge = 60;  // seconds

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
void copyAttributes(const fs::path& from, int to) {
    const ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
    if (size <= 0) return;
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t got = ::listxattr(from.c_str(), names.data(), names.size());
    if (got <= 0) return;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        const ssize_t length = ::getxattr(from.c_str(), name, nullptr, 0);
        if (length < 0) continue;
        std::vector<char> value(static_cast<std::size_t>(length));
        if (::getxattr(from.c_str(), name, value.data(), value.size()) != length) continue;
        [[maybe_unused]] const int ignored = ::fsetxattr(to, name, value.data(), value.size(), 0);
    }
}

void removeStaleTemporaries(const fs::path& folder) {
    Descriptor directory{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (directory.fd < 0) return;
    DIR* listing = ::fdopendir(::dup(directory.fd));
    if (listing == nullptr) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(PosixFiles::kTemporaryPrefix)) continue;
        Descriptor file{::openat(directory.fd, entry->d_name,
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
        struct stat info {};
        if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // Another instance's temporary is locked, but only once it has been made: between its
        // making and its lock it is young. Only an unlocked one a minute old is a leftover.
        if (std::time(nullptr) - info.st_mtime < kStaleAge) continue;
        if (::flock(file.fd, LOCK_EX | LOCK_NB) == 0) stale.emplace_back(name);
    }
    ::closedir(listing);
    for (const auto& name : stale) ::unlinkat(directory.fd, name.c_str(), 0);
}

}  // namespace

// A temporary file that is removed again unless it was given its final name.
struct PosixFiles::Temporary {
    std::string path;
    Descriptor file{-1};
    bool kept = false;
    ~Temporary() {
        if (!kept && !path.empty()) ::unlink(path.c_str());
    }
};

fs::path PosixFiles::workingDirectory() const {
    if (workingDirectory_) return *workingDirectory_;
    std::error_code error;
    return fs::current_path(error);
}

std::optional<DriveMap::Location> PosixFiles::here() const {
    const fs::path cwd = workingDirectory();
    if (cwd.empty()) return std::nullopt;
    return drives_.locate(cwd);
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
    // Symbolic links are followed, but never out of the drive: the drive is all DOS can see.
    HostPath result;
    std::error_code error;
    result.real = fs::weakly_canonical(*host, error);
    if (error) result.real = host->lexically_normal();
    result.named = result.real;
    if (const fs::path folder = fs::weakly_canonical(host->parent_path(), error);
        !error && host->has_filename() && *host != drives_.root(drive))
        result.named = folder / host->filename();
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
        std::find(readableLinks_.begin(), readableLinks_.end(), path.named) != readableLinks_.end())
        path.error = dos_error::kNone;
    return path;
}

int PosixFiles::probe(std::string_view dosPath) {
    const auto path = readablePath(dosPath);
    if (!path) return path.error;
    if (fault(FileOperation::kOpen)) return fault(FileOperation::kOpen);
    Descriptor file{-1};
    struct stat info {};
    return openRegular(path.real, file, info);
}

ReadResult PosixFiles::read(std::string_view dosPath, std::size_t maxBytes) {
    const auto path = readablePath(dosPath);
    if (!path) return {path.error, {}};
    return readHost(path.real, maxBytes);
}

ReadResult PosixFiles::readHost(const fs::path& path, std::size_t maxBytes, unsigned* mode) {
    ReadResult result;
    if (fault(FileOperation::kOpen)) return {fault(FileOperation::kOpen), {}};
    Descriptor file{-1};
    struct stat info {};
    if (const int error = openRegular(path, file, info); error != 0) return {error, {}};
    if (mode != nullptr) *mode = info.st_mode & 07777;
    if (fault(FileOperation::kRead)) return {fault(FileOperation::kRead), {}};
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
    return replaceHost(path.real, bytes);
}

int PosixFiles::writeTemporary(const fs::path& target, const std::function<bool(int)>& fill,
                               std::optional<unsigned> mode, Temporary& temporary) {
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // DOS refuses to create over a read-only file; the host's rights say what read-only is.
    if (exists && !S_ISREG(old.st_mode)) return dos_error::kAccessDenied;
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return dos_error::kAccessDenied;
    if (fault(FileOperation::kCreate)) return fault(FileOperation::kCreate);
    removeStaleTemporaries(target.parent_path());
    temporary.path = target.parent_path() /
                     (std::string(kTemporaryPrefix) + target.filename().string() + ".XXXXXX");
    temporary.file.fd = ::mkostemp(temporary.path.data(), O_CLOEXEC);
    if (temporary.file.fd < 0) {
        const int error = errno;
        temporary.path.clear();
        return dosErrorOf(error, target);
    }
    ::flock(temporary.file.fd, LOCK_EX);
    // A replaced file keeps its owner (when the program may give it) and its permissions; a
    // new one gets the usual ones under the umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (exists && ::geteuid() == 0) {
        [[maybe_unused]] const int ignored = ::fchown(temporary.file.fd, old.st_uid, old.st_gid);
    }
    // The permission bits only: a copy or a save never carries set-user-ID, set-group-ID or
    // the sticky bit, so that a user's set-user-ID file copied by root never becomes a
    // program that runs as root.
    const mode_t bits = (mode     ? static_cast<mode_t>(*mode)
                         : exists ? old.st_mode
                                  : (0666 & ~mask)) &
                        0777;
    if (::fchmod(temporary.file.fd, bits) != 0) return dosErrorOf(errno, target);
    if (exists) copyAttributes(target, temporary.file.fd);
    if (fault(FileOperation::kWrite)) return fault(FileOperation::kWrite);
    if (!fill(temporary.file.fd)) return dosErrorOf(errno, target);
    if (fault(FileOperation::kFlush)) return fault(FileOperation::kFlush);
    if (::fsync(temporary.file.fd) != 0) return dosErrorOf(errno, target);
    return dos_error::kNone;
}

int PosixFiles::replaceHost(const fs::path& target, std::span<const std::uint8_t> bytes,
                            std::optional<unsigned> mode) {
    return replaceHostWith(target, [&](int fd) { return writeAll(fd, bytes); }, mode);
}

int PosixFiles::replaceHostWith(const fs::path& target, const std::function<bool(int)>& fill,
                                std::optional<unsigned> mode) {
    Temporary temporary;
    if (const int error = writeTemporary(target, fill, mode, temporary); error != 0) return error;
    if (fault(FileOperation::kRename)) return fault(FileOperation::kRename);
    if (::rename(temporary.path.c_str(), target.c_str()) != 0) return dosErrorOf(errno, target);
    temporary.kept = true;
    flushFolder(target.parent_path());
    return dos_error::kNone;
}

int PosixFiles::backUp(std::string_view from, std::string_view to) {
    const auto source = hostPath(from), target = hostPath(to);
    if (!source) return source.error;
    if (!target) return target.error;
    struct stat info {};
    if (::lstat(target.named.c_str(), &info) == 0) return dos_error::kFileExists;
    unsigned mode = 0;
    const ReadResult old = readHost(source.real, std::numeric_limits<std::size_t>::max(), &mode);
    if (old.error != 0) return old.error;
    Temporary temporary;
    if (const int error = writeTemporary(
            target.named, [&](int fd) { return writeAll(fd, old.bytes); }, mode, temporary);
        error != 0)
        return error;
    if (fault(FileOperation::kRename)) return fault(FileOperation::kRename);
    // A link to the finished copy gives it its name, and refuses as DOS would when the name is
    // taken, without a moment in which a half-written backup carries it.
    if (::link(temporary.path.c_str(), target.named.c_str()) != 0)
        return errno == EEXIST ? dos_error::kFileExists : dosErrorOf(errno, target.named);
    flushFolder(target.named.parent_path());
    return dos_error::kNone;
}

int PosixFiles::remove(std::string_view dosPath) {
    const auto path = hostPath(dosPath);
    if (!path) return path.error;
    if (::unlink(path.named.c_str()) != 0) return dosErrorOf(errno, path.named);
    flushFolder(path.named.parent_path());
    return dos_error::kNone;
}

}  // namespace platform

namespace platform {

FileInfo PosixFiles::findFile(std::string_view dosPath) {
    const auto path = readablePath(dosPath);
    if (!path) return {path.error, 0};
    if (fault(FileOperation::kOpen)) return {fault(FileOperation::kOpen), 0};
    struct stat info {};
    if (::stat(path.real.c_str(), &info) != 0) {
        const int error = dosErrorOf(errno, path.real);
        return {error == dos_error::kFileNotFound ? 18 : error, 0};  // 18: no more files
    }
    if (!S_ISREG(info.st_mode)) return {18, 0};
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
    if (fault(FileOperation::kMakeDirectory)) return fault(FileOperation::kMakeDirectory);
    if (::mkdir(path.named.c_str(), 0777) != 0) {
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

std::string PosixFiles::failureReason() {
    switch (lastHostError) {
        case EACCES:
        case EPERM:
            return "permission denied";
        case EROFS:
            return "read-only file system";
        case ENOENT:
        case ENOTDIR:
            return "no such folder";
        case ENOSPC:
        case EDQUOT:
            return "disk full";
        case EEXIST:
            return "a file of that name is there";
        case 0:
            return "";
        default:
            return std::error_code(lastHostError, std::generic_category()).message();
    }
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
    if (fault(FileOperation::kOpen)) return fault(FileOperation::kOpen);
    Descriptor file{-1};
    struct stat info {};
    if (const int error = openRegular(source.real, file, info); error != 0) return error;
    if (fault(FileOperation::kRead)) return fault(FileOperation::kRead);
    return replaceHostWith(into, [&](int fd) { return copyAll(file.fd, fd); }, info.st_mode & 07777);
}

}  // namespace platform
