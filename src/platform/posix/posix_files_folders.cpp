// Folders and drives: making and entering directories, the current drive, what kind of disk a
// drive is, and removing a file.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>

#include "platform/posix/posix_files_parts.h"

namespace platform {
namespace fs = std::filesystem;

// The parent folder is opened beneath the drive first and the new name is made relative to that
// descriptor, so the path is not looked up a second time. The mode 0777 is narrowed by the umask.
FileStatus PosixFiles::makeDirectory(std::string_view dosPath) {
    const auto path = hostPath(dosPath);
    if (!path) return path.status;
    Folder folder;
    if (FileStatus opened = openFolder(path.drive, path.named, folder); opened.error != 0)
        return opened;
    if (::mkdirat(folder.fd.fd, folder.leaf.c_str(), 0777) != 0) {
        // errno is saved at once, before a later call can change it. A name already taken is
        // reported as access denied.
        const int refused = errno;
        return refused == EEXIST ? failure(dos_error::kAccessDenied, refused)
                                 : hostFailure(refused, path.named);
    }
    return {};
}

// Works on the path as named, not on what it resolves to, so removing a symbolic link removes the
// link and leaves its target alone. With flags 0, unlinkat refuses a directory.
FileStatus PosixFiles::remove(std::string_view dosPath) {
    const auto path = hostPath(dosPath);
    if (!path) return path.status;
    Folder folder;
    if (FileStatus opened = openFolder(path.drive, path.named, folder); opened.error != 0)
        return opened;
    if (::unlinkat(folder.fd.fd, folder.leaf.c_str(), 0) != 0)
        return hostFailure(errno, path.named);
    flushFolder(folder.fd.fd);
    return {};
}

FileStatus PosixFiles::enter(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return failure(dos_error::kPathNotFound, errno);
    if (!S_ISDIR(info.st_mode)) return failure(dos_error::kPathNotFound, ENOTDIR);
    // The cached location describes the old directory; without this reset, here() would go on
    // answering with it.
    here_.reset();
    // When the object holds a working directory of its own, only that changes and the process
    // stays where it is.
    if (workingDirectory_) {
        workingDirectory_ = folder;
        return {};
    }
    if (::chdir(folder.c_str()) == 0) return {};
    return failure(dos_error::kPathNotFound, errno);
}

FileStatus PosixFiles::changeDirectory(std::string_view dosPath) {
    char drive = currentDrive();
    if (dosPath.size() >= 2 && dosPath[1] == ':')
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(dosPath[0])));
    const auto path = hostPath(dosPath);
    if (!path) return path.status;
    // Only a path on the current drive moves the working directory. For another drive the
    // directory is just remembered, relative to that drive's root, until selectDrive goes there.
    if (drive == currentDrive()) return enter(path.real);
    struct stat info {};
    if (::stat(path.real.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {dos_error::kPathNotFound, ""};
    const auto location = drives_.locate(path.real);
    otherDirectories_[drive] = location ? location->directory : "";
    return {};
}

FileStatus PosixFiles::selectDrive(char drive) {
    drive = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
    const auto root = drives_.root(drive);
    if (!root) return {dos_error::kInvalidDrive, ""};
    const char current = currentDrive();
    if (drive == current) return {};
    const std::string directory = currentDirectory(drive);
    // Must come before enter(), which moves the working directory from which the old drive's
    // directory is read.
    otherDirectories_[current] = currentDirectory(current);
    std::string host = directory;
    for (char& c : host) c = c == '\\' ? '/' : c;
    FileStatus entered = enter(*root / host);
    // Once entered, the drive's directory comes from the working directory, so the remembered one
    // is dropped; after a failure it is kept.
    if (entered.error == dos_error::kNone) otherDirectories_.erase(drive);
    return entered;
}

FileStatus PosixFiles::mediaDescriptor(char drive, std::uint8_t& descriptor) {
    const auto root = drives_.root(drive);
    if (!root) return {dos_error::kInvalidDrive, ""};
    struct stat info {};
    if (::stat(root->c_str(), &info) != 0) return {dos_error::kInvalidDrive, ""};
    // The block device the drive's folder lies on says whether it can be taken out.
    const std::string device = "/sys/dev/block/" + std::to_string(major(info.st_dev)) + ":" +
                               std::to_string(minor(info.st_dev));
    bool removable = false;
    // A partition has no such file of its own, but its parent, the whole disk, does: for device
    // 8:1 the second try reads /sys/dev/block/8:1/../removable. If neither opens, the drive counts
    // as fixed and gets 0xF8.
    for (const char* file : {"/removable", "/../removable"}) {
        std::FILE* in = std::fopen((device + file).c_str(), "r");
        if (in == nullptr) continue;
        removable = std::fgetc(in) == '1';
        std::fclose(in);
        break;
    }
    descriptor = removable ? 0xF0 : 0xF8;
    return {};
}

}  // namespace platform
