// Saving a file whole: a temporary file in the same folder, flushed, renamed over the old one,
// the folder flushed. A failure leaves the old file as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/posix/folder_lock.h"
#include "platform/posix/posix_files_parts.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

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

}  // namespace

FileStatus PosixFiles::replace(std::string_view dosPath, std::span<const std::uint8_t> bytes) {
    const auto path = hostPath(dosPath);
    if (!path) return path.status;
    return replaceHost(path.drive, path.real, bytes);
}

FileStatus PosixFiles::update(std::string_view dosPath, std::size_t maxBytes, FileChange& change) {
    const auto path = hostPath(dosPath);
    if (!path) return path.status;
    Folder folder;
    if (FileStatus opened = openFolder(path.drive, path.real, folder); opened.error != 0)
        return opened;
    FolderLock lock;
    if (const int busy = lock.take(folder.fd.fd); busy != 0)
        return failure(dos_error::kAccessDenied, busy);
    std::vector<std::uint8_t> replacement;
    if (const int refused = change.change(readHost(path, maxBytes), replacement); refused != 0)
        return {refused, ""};
    return replaceHost(path.drive, path.real, replacement);
}

FileStatus PosixFiles::writeTemporary(char drive, const fs::path& target,
                                      const std::function<bool(int)>& fill,
                                      std::optional<unsigned> mode, Temporary& temporary) {
    if (FileStatus opened = openFolder(drive, target, temporary.folder); opened.error != 0)
        return opened;
    const int folder = temporary.folder.fd.fd;
    const char* leaf = temporary.folder.leaf.c_str();
    struct stat old {};
    const bool exists = ::fstatat(folder, leaf, &old, AT_SYMLINK_NOFOLLOW) == 0;
    // DOS refuses to create over a read-only file; the host's rights say what read-only is.
    if (exists && !S_ISREG(old.st_mode)) {
        // A link still there once the links were resolved leads round in a loop.
        return failure(dos_error::kAccessDenied, S_ISLNK(old.st_mode)   ? ELOOP
                                                 : S_ISDIR(old.st_mode) ? EISDIR
                                                                        : 0);
    }
    if (exists && ::faccessat(folder, leaf, W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        return failure(dos_error::kAccessDenied, errno);
    if (const int refused = temporary.file.create(folder, temporary.folder.leaf); refused != 0)
        return hostFailure(refused, target);
    // A replaced file keeps its owner (when the program may give it) and its permissions; a
    // new one gets the usual ones under the umask.
    if (exists && ::geteuid() == 0) {
        [[maybe_unused]] const int ignored = ::fchown(temporary.file.fd(), old.st_uid, old.st_gid);
    }
    // The permission bits only: a copy or a save never carries set-user-ID, set-group-ID or
    // the sticky bit, so that a user's set-user-ID file copied by root never becomes a
    // program that runs as root.
    const mode_t bits = mode     ? static_cast<mode_t>(*mode) & 0777
                        : exists ? old.st_mode & 0777
                                 : static_cast<mode_t>(newFileMode(0666));
    if (::fchmod(temporary.file.fd(), bits) != 0) return hostFailure(errno, target);
    if (exists) {
        Descriptor previous{::openat(folder, leaf, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)};
        if (previous.fd >= 0) copyAttributes(previous.fd, temporary.file.fd());
    }
    if (!fill(temporary.file.fd())) return hostFailure(errno, target);
    if (const int unflushed = temporary.file.flush(); unflushed != 0)
        return hostFailure(unflushed, target);
    return {};
}

FileStatus PosixFiles::replaceHost(char drive, const fs::path& target,
                                   std::span<const std::uint8_t> bytes,
                                   std::optional<unsigned> mode) {
    return replaceHostWith(
        drive, target, [&](int fd) { return writeAll(fd, bytes); }, mode);
}

FileStatus PosixFiles::replaceHostWith(char drive, const fs::path& target,
                                       const std::function<bool(int)>& fill,
                                       std::optional<unsigned> mode) {
    Temporary temporary;
    if (FileStatus written = writeTemporary(drive, target, fill, mode, temporary);
        written.error != 0)
        return written;
    if (const int unnamed = temporary.file.renameOver(); unnamed != 0)
        return hostFailure(unnamed, target);
    return {};
}

}  // namespace platform
