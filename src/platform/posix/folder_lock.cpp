#include "platform/posix/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <ctime>

namespace platform {
namespace {

// How long a save waits for another instance's save into the same folder to end: a save takes
// milliseconds, so a lock held longer than this belongs to a program that hangs.
constexpr auto kLockPatience = std::chrono::seconds(5);

}  // namespace

int FolderLock::take(int folder) {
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

}  // namespace platform
