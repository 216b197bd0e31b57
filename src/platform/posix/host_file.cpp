/*
 * Reads small host files under a size limit and writes files so that their name only ever shows
 * complete contents. Reading opens first and then judges the open descriptor, so the checks and
 * the bytes concern the same file. Both ways of writing share writeWhole, which prepares a
 * temporary file in the target's folder and differs only in the last step, the naming.
 */
#include "platform/posix/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/posix/descriptor.h"
#include "platform/posix/temporary_file.h"

namespace platform {

FileBytes readBounded(const std::filesystem::path& file, std::size_t limit) {
    FileBytes result;
    // Non-blocking: a FIFO put where a file was expected must not hang the open.
    const Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (in.fd < 0) {
        result.status =
            errno == ENOENT || errno == ENOTDIR ? BoundedRead::kMissing : BoundedRead::kUnreadable;
        result.error = std::strerror(errno);
        return result;
    }
    struct stat info {};
    // The status stays kUnreadable, its initial value, here and when a read fails below.
    if (::fstat(in.fd, &info) != 0) {
        result.error = std::strerror(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = BoundedRead::kNotARegularFile;
        return result;
    }
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit) {
        result.status = BoundedRead::kTooLarge;
        return result;
    }
    // Room for the size the file has now and one byte more, which shows whether it grew; it
    // grows with the file, never beyond limit + 1. (Room for the limit from the start would
    // clear megabytes for every small file.)
    const std::size_t room = static_cast<std::size_t>(info.st_size) + 1;
    result.bytes.resize(room);
    std::size_t done = 0;
    // With limit 100 and a file of 10 bytes, the buffer is 11: one read takes 10, the next returns
    // 0 and ends the loop. Should the file keep growing, the buffer goes 22, 44, 88, 101, and 101
    // bytes read means too large.
    while (done < limit + 1) {
        // The buffer must have room before each read, since a read of length 0 returns 0 and would
        // pass for the end of the file.
        if (done == result.bytes.size())
            result.bytes.resize(std::min(limit + 1, 2 * result.bytes.size()));
        const ssize_t n = ::read(in.fd, result.bytes.data() + done, result.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = std::strerror(errno);
            result.bytes.clear();
            return result;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > limit) {
        result.status = BoundedRead::kTooLarge;
        result.bytes.clear();
        return result;
    }
    result.bytes.resize(done);
    result.status = BoundedRead::kRead;
    return result;
}

// An empty file gives an empty string, not nullopt; the reason for a failure is dropped.
std::optional<std::string> readBoundedText(const std::filesystem::path& file, std::size_t limit) {
    const FileBytes read = readBounded(file, limit);
    if (read.status != BoundedRead::kRead) return std::nullopt;
    return std::string(read.bytes.begin(), read.bytes.end());
}

namespace {

enum class Naming { kLinkAsNew, kRenameOver };

HostWrite writeWhole(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                     unsigned mode, Naming naming) {
    // A bare file name has an empty parent, which open would reject.
    const std::filesystem::path parent = file.parent_path().empty() ? "." : file.parent_path();
    const Descriptor folder{::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0) return {errno};
    // Declared after folder, so it is destroyed first, while the folder's descriptor is still
    // open.
    TemporaryFile temporary;
    if (const int error = temporary.create(folder.fd, file.filename().string())) return {error};
    // A write that returns 0 sets no errno, and an error of 0 would count as success.
    if (!writeAll(temporary.fd(), bytes)) return {errno == 0 ? EIO : errno};
    if (::fchmod(temporary.fd(), newFileMode(mode)) != 0) return {errno};
    // Contents and mode are complete and flushed before the file gets its name, so a crash cannot
    // leave the name on half a file.
    if (const int error = temporary.flush()) return {error};
    if (naming == Naming::kRenameOver) return {temporary.renameOver()};
    const int error = temporary.linkAsNew();
    return {error == EEXIST ? 0 : error};
}

}  // namespace

HostWrite publishNew(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                     unsigned mode) {
    return writeWhole(file, bytes, mode, Naming::kLinkAsNew);
}

HostWrite replaceWhole(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                       unsigned mode) {
    return writeWhole(file, bytes, mode, Naming::kRenameOver);
}

}  // namespace platform
