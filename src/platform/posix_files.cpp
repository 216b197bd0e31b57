#include "platform/posix_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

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
        case ENOTDIR:
            return dos_error::kPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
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
    if (location && location->drive == drive) return location->directory;
    const auto other = otherDirectories_.find(drive);
    return other == otherDirectories_.end() ? "" : other->second;
}

std::optional<fs::path> PosixFiles::hostPath(std::string_view dosPath) {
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
    return drives_.resolve(dosPath, current, directory);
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
    return replaceHost(*path, bytes);
}

int PosixFiles::replaceHost(const fs::path& hostFile, std::span<const std::uint8_t> bytes) {
    const auto* path = &hostFile;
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

namespace platform {

FileInfo PosixFiles::findFile(std::string_view dosPath) {
    const auto path = hostPath(dosPath);
    if (!path) return {dos_error::kInvalidDrive, 0};
    if (fault(FileOperation::kOpen)) return {fault(FileOperation::kOpen), 0};
    struct stat info {};
    if (::stat(path->c_str(), &info) != 0) {
        const int error = dosErrorOf(errno, *path);
        return {error == dos_error::kFileNotFound ? 18 : error, 0};  // 18: no more files
    }
    if (!S_ISREG(info.st_mode)) return {18, 0};
    return {dos_error::kNone,
            static_cast<std::uint32_t>(std::min<off_t>(info.st_size, 0xFFFFFFFF))};
}

int PosixFiles::attributes(std::string_view dosPath, std::uint16_t& attributes) {
    const auto path = hostPath(dosPath);
    if (!path) return dos_error::kInvalidDrive;
    struct stat info {};
    if (::stat(path->c_str(), &info) != 0) return dosErrorOf(errno, *path);
    if (S_ISDIR(info.st_mode)) {
        attributes = kAttributeDirectory;
    } else {
        attributes = kAttributeArchive;
        if (::access(path->c_str(), W_OK) != 0) attributes |= kAttributeReadOnly;
    }
    return dos_error::kNone;
}

int PosixFiles::rename(std::string_view from, std::string_view to) {
    const auto source = hostPath(from), target = hostPath(to);
    if (!source || !target) return dos_error::kInvalidDrive;
    if (fault(FileOperation::kRename)) return fault(FileOperation::kRename);
    // DOS refuses to rename onto an existing name; so does RENAME_NOREPLACE, without a race.
    if (::renameat2(AT_FDCWD, source->c_str(), AT_FDCWD, target->c_str(), RENAME_NOREPLACE) != 0)
        return errno == EEXIST ? dos_error::kAccessDenied : dosErrorOf(errno, *source);
    return dos_error::kNone;
}

int PosixFiles::makeDirectory(std::string_view dosPath) {
    const auto path = hostPath(dosPath);
    if (!path) return dos_error::kInvalidDrive;
    if (fault(FileOperation::kMakeDirectory)) return fault(FileOperation::kMakeDirectory);
    if (::mkdir(path->c_str(), 0777) != 0)
        return errno == EEXIST ? dos_error::kAccessDenied : dosErrorOf(errno, *path);
    return dos_error::kNone;
}

int PosixFiles::enter(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return dos_error::kPathNotFound;
    if (workingDirectory_) {
        workingDirectory_ = folder;
        return dos_error::kNone;
    }
    return ::chdir(folder.c_str()) == 0 ? dos_error::kNone : dos_error::kPathNotFound;
}

int PosixFiles::changeDirectory(std::string_view dosPath) {
    char drive = currentDrive();
    if (dosPath.size() >= 2 && dosPath[1] == ':')
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(dosPath[0])));
    const auto path = hostPath(dosPath);
    if (!path) return dos_error::kInvalidDrive;
    if (drive == currentDrive()) return enter(*path);
    struct stat info {};
    if (::stat(path->c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return dos_error::kPathNotFound;
    const auto location = drives_.locate(*path);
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
    const auto location = drives_.locate(*path);
    if (!location) return std::string(dosPath);
    return std::string(1, location->drive) + ":\\" + location->directory;
}

int PosixFiles::copy(std::string_view from, std::string_view to) {
    const auto source = hostPath(from);
    auto target = hostPath(to);
    if (!source || !target) return dos_error::kInvalidDrive;
    std::error_code error;
    if (fs::is_directory(*target, error)) *target /= source->filename();
    // Copying a file onto itself (installing into the directory the program runs from) is
    // nothing to do: reading and rewriting it could only lose it.
    if (fs::equivalent(*source, *target, error)) return dos_error::kNone;
    if (fault(FileOperation::kOpen)) return fault(FileOperation::kOpen);
    std::FILE* in = std::fopen(source->c_str(), "rb");
    if (in == nullptr) return dosErrorOf(errno, *source);
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return dos_error::kReadFault;
    return replaceHost(*target, bytes);
}

}  // namespace platform
