// Copies (the installer's) and backups (the batch editor's): streamed from file to file, the
// copy complete under its name or not there at all.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/posix/posix_files_parts.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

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
        if (!writeAll(to,
                      std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n))))
            return false;
    }
}

}  // namespace

FileStatus PosixFiles::copy(std::string_view from, std::string_view to) {
    const auto source = readablePath(from);
    const auto target = hostPath(to);
    if (!source) return source.status;
    if (!target) return target.status;
    fs::path into = target.real;
    std::error_code unknown;
    // Into a directory the copy keeps the name it was copied by, as DOS's COPY does: a link is
    // copied as a file of the link's name holding what it leads to.
    if (fs::is_directory(into, unknown)) into /= source.named.filename();
    // Copying a file onto itself (installing into the directory the program runs from) is
    // nothing to do: reading and rewriting it could only lose it.
    if (fs::equivalent(source.real, into, unknown)) return {};
    // Streamed from file to file (a companion may be large), never held whole in memory.
    Descriptor file{-1};
    struct stat info {};
    if (FileStatus opened = openForReading(source, file.fd, info); opened.error != 0) return opened;
    return replaceHostWith(
        target.drive, into, [&](int fd) { return copyAll(file.fd, fd); }, info.st_mode & 07777);
}

FileStatus PosixFiles::backUp(std::string_view from, std::string_view to) {
    const auto source = hostPath(from), target = hostPath(to);
    if (!source) return source.status;
    if (!target) return target.status;
    unsigned mode = 0;
    const ReadResult old = readHost(source, std::numeric_limits<std::size_t>::max(), &mode);
    if (old.error != 0) return {old.error, old.reason};
    Temporary temporary;
    if (FileStatus written = writeTemporary(
            target.drive, target.named, [&](int fd) { return writeAll(fd, old.bytes); }, mode,
            temporary);
        written.error != 0)
        return written;
    struct stat info {};
    if (::fstatat(temporary.folder.fd.fd, temporary.folder.leaf.c_str(), &info,
                  AT_SYMLINK_NOFOLLOW) == 0)
        return {dos_error::kFileExists, ""};
    // A link to the finished copy gives it its name, and refuses as DOS would when the name is
    // taken, without a moment in which a half-written backup carries it.
    if (const int unnamed = temporary.file.linkAsNew(); unnamed != 0)
        return unnamed == EEXIST ? FileStatus{dos_error::kFileExists, ""}
                                 : hostFailure(unnamed, target.named);
    return {};
}

}  // namespace platform
