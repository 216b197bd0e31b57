/*
 * Reads a small file whole, or reports why not, leaving the bytes empty unless the status is
 * kRead. The type and size checks use the descriptor that is then read, so a file swapped in at
 * the same path cannot slip between them.
 */
#include "platform/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/descriptor.h"

namespace platform {

FileBytes readBounded(const std::filesystem::path& file, std::size_t limit) {
    FileBytes result;
    // Non-blocking: a FIFO put where a file was expected must not hang the open.
    const Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (in.fd < 0) {
        // ENOTDIR, a path that runs through something other than a directory, also counts as
        // missing.
        result.status = errno == ENOENT || errno == ENOTDIR ? BoundedRead::kMissing
                                                            : BoundedRead::kUnreadable;
        result.error = std::strerror(errno);
        return result;
    }
    struct stat info{};
    // The status stays at its default, kUnreadable, as it does when a read fails below.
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
    // The extra byte exposes growth after the size check: with a limit of 100, 101 bytes read
    // means too large, while exactly 100 passes.
    result.bytes.resize(limit + 1);
    std::size_t done = 0;
    while (done < result.bytes.size()) {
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

}  // namespace platform
