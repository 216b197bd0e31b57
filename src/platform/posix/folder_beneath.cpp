/*
 * Opens a folder by its path relative to a root and hands an O_PATH descriptor to the caller, who
 * must close it. One openat2 call confines the whole walk; where the kernel lacks it, a loop opens
 * each component from the one before. On -1, errno holds the reason.
 */
#include "platform/posix/folder_beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/descriptor.h"

namespace platform {

int openFolderBeneath(const std::filesystem::path& root, const std::filesystem::path& relative) {
    Descriptor base{::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    if (base.fd < 0) return -1;
    if (relative.empty() || relative == ".") return ::fcntl(base.fd, F_DUPFD_CLOEXEC, 0);
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, base.fd, relative.c_str(), &how, sizeof how);
    // Only ENOSYS leads on to the loop: a path that openat2 refused is not tried again.
    if (fd >= 0 || errno != ENOSYS) return static_cast<int>(fd);
    int current = ::fcntl(base.fd, F_DUPFD_CLOEXEC, 0);
    for (const auto& part : relative) {
        if (part == ".") continue;
        // Refused even where it would stay beneath the root, as in a/../b.
        if (part == "..") {
            ::close(current);
            errno = EXDEV;
            return -1;
        }
        const int next =
            ::openat(current, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(current);
        if (next < 0) return -1;
        current = next;
    }
    return current;
}

}  // namespace platform
