#include "platform/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;
namespace {

int dosErrorOf(int error, const fs::path& path) {
    switch (error) {
        case ENOENT: {
            std::error_code ignored;
            return fs::is_directory(path.parent_path(), ignored) ? dos_error::kFileNotFound
                                                                 : dos_error::kPathNotFound;
        }
        case ENOTDIR: return dos_error::kPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS: return dos_error::kAccessDenied;
        default: return dos_error::kWriteFault;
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

}  // namespace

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
    if (!location || location->drive != drive) return "";
    return location->directory;
}

std::optional<fs::path> PosixFiles::hostPath(std::string_view dosPath) {
    const char drive = currentDrive();
    return drives_.resolve(dosPath, drive, currentDirectory(drive));
}

int PosixFiles::probe(std::string_view dosPath) {
    const auto path = hostPath(dosPath);
    if (!path) return dos_error::kInvalidDrive;
    if (fault(FileOperation::kOpen)) return fault(FileOperation::kOpen);
    Descriptor file{::open(path->c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return dosErrorOf(errno, *path);
    struct stat info {};
    if (::fstat(file.fd, &info) == 0 && S_ISDIR(info.st_mode)) return dos_error::kAccessDenied;
    return dos_error::kNone;
}

ReadResult PosixFiles::read(std::string_view dosPath, std::size_t maxBytes) {
    ReadResult result;
    const auto path = hostPath(dosPath);
    if (!path) return {dos_error::kInvalidDrive, {}};
    if (fault(FileOperation::kOpen)) return {fault(FileOperation::kOpen), {}};
    Descriptor file{::open(path->c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return {dosErrorOf(errno, *path), {}};
    if (fault(FileOperation::kRead)) return {fault(FileOperation::kRead), {}};
    result.bytes.resize(maxBytes);
    std::size_t done = 0;
    while (done < maxBytes) {
        const ssize_t n = ::read(file.fd, result.bytes.data() + done, maxBytes - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = dos_error::kReadFault;
            break;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    result.bytes.resize(done);
    return result;
}

int PosixFiles::replace(std::string_view dosPath, std::span<const std::uint8_t> bytes) {
    const auto path = hostPath(dosPath);
    if (!path) return dos_error::kInvalidDrive;
    if (fault(FileOperation::kCreate)) return fault(FileOperation::kCreate);
    std::string temporary = (path->parent_path() / ("." + path->filename().string() + ".XXXXXX"));
    Descriptor file{::mkstemp(temporary.data())};
    if (file.fd < 0) return dosErrorOf(errno, *path);
    // A replaced file keeps its permissions; a new one gets the usual ones under the umask.
    struct stat old {};
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = ::stat(path->c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
    int injected = 0;
    const bool written =
        ::fchmod(file.fd, mode) == 0 &&
        ((injected = fault(FileOperation::kWrite)) == 0 && writeAll(file.fd, bytes)) &&
        ((injected = fault(FileOperation::kFlush)) == 0 && ::fsync(file.fd) == 0);
    const int closed = ::close(file.fd);
    file.fd = -1;
    if (written && closed == 0 && (injected = fault(FileOperation::kRename)) == 0 &&
        ::rename(temporary.c_str(), path->c_str()) == 0)
        return dos_error::kNone;
    const int error = errno;
    ::unlink(temporary.c_str());
    return injected != 0 ? injected : dosErrorOf(error, *path);
}

}  // namespace platform
