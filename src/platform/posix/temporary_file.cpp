#include "platform/posix/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

#include "platform/posix/descriptor.h"

namespace platform {
namespace {

// What earlier versions named the temporaries of the home folder they made: leftovers of those
// are cleared by the same rule.
constexpr std::string_view kRetiredPrefix = ".tlvnew.";

// A write holds a lock on its temporary file until it is renamed, so a file that can be locked
// and is a minute old belongs to no write still running (this program's or another copy's):
// another instance's temporary is locked only once it has been made, and is young until then.
// Ages are read in the file system's own clock, against the write's own new temporary: a
// network file system stamps files with its server's time, which may be another than this
// machine's.
constexpr std::time_t kStaleAge = 60;  // seconds

bool isTemporaryName(std::string_view name) {
    return name.starts_with(kTemporaryPrefix) || name.starts_with(kRetiredPrefix);
}

// `now`: the file system's time of the write's own temporary, `own` its name.
void removeStaleTemporaries(int folder, std::time_t now, const std::string& own) {
    Descriptor directory{::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (directory.fd < 0) return;
    DIR* listing = ::fdopendir(::dup(directory.fd));
    if (listing == nullptr) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryName(entry->d_name) || entry->d_name == own) continue;
        Descriptor file{::openat(directory.fd, entry->d_name,
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
        struct stat info {};
        if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (now - info.st_mtime < kStaleAge) continue;
        if (::flock(file.fd, LOCK_EX | LOCK_NB) == 0) stale.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    for (const auto& name : stale) ::unlinkat(directory.fd, name.c_str(), 0);
}

}  // namespace

TemporaryFile::~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!named_ && !name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
}

int TemporaryFile::create(int folder, std::string_view leaf) {
    folder_ = folder;
    leaf_ = leaf;
    // A name of its own in the folder held open (mkostemp would resolve the folder's path).
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "%06x", static_cast<unsigned>(random() & 0xFFFFFF));
        const std::string name = std::string(kTemporaryPrefix) + leaf_ + "." + suffix;
        fd_ = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       0600);
        if (fd_ >= 0) {
            name_ = name;
            ::flock(fd_, LOCK_EX);
            struct stat made {};
            if (::fstat(fd_, &made) == 0) removeStaleTemporaries(folder, made.st_mtime, name_);
            return 0;
        }
        if (errno != EEXIST) break;
    }
    return errno;
}

int TemporaryFile::flush() {
    return ::fsync(fd_) == 0 ? 0 : errno;
}

int TemporaryFile::renameOver() {
    if (::renameat(folder_, name_.c_str(), folder_, leaf_.c_str()) != 0) return errno;
    named_ = true;
    flushFolder(folder_);
    return 0;
}

int TemporaryFile::linkAsNew() {
    // The temporary goes either way (the destructor): the name, if it got one, keeps the file.
    const int failure =
        ::linkat(folder_, name_.c_str(), folder_, leaf_.c_str(), 0) == 0 ? 0 : errno;
    if (failure == 0) {
        ::unlinkat(folder_, name_.c_str(), 0);
        named_ = true;
        flushFolder(folder_);
    }
    return failure;
}

void flushFolder(int folder) {
    Descriptor readable{::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (readable.fd >= 0) ::fsync(readable.fd);
}

unsigned newFileMode(unsigned requested) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return requested & ~static_cast<unsigned>(mask) & 0777;
}

}  // namespace platform
