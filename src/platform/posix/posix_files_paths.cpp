// Where a DOS path lies on the host: the working directory as the current drive and directory,
// a path resolved through the drive map and its links, and a folder opened beneath its drive.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <system_error>

#include "platform/posix/folder_beneath.h"
#include "platform/posix/link_walk.h"
#include "platform/posix/posix_files_parts.h"

namespace platform {
namespace fs = std::filesystem;

FileStatus PosixFiles::openFolder(char drive, const fs::path& path, Folder& folder) {
    const auto root = drives_.root(drive);
    if (!root) return {dos_error::kInvalidDrive, ""};
    const fs::path relative = path.parent_path().lexically_normal().lexically_relative(*root);
    if (relative.empty() || *relative.begin() == "..") return {dos_error::kPathNotFound, ""};
    folder.leaf = path.filename().string();
    folder.fd.fd = openFolderBeneath(*root, relative);
    if (folder.fd.fd < 0)
        return failure(dos_error::kPathNotFound, errno == ELOOP || errno == EXDEV ? ENOENT : errno);
    return {};
}

fs::path PosixFiles::workingDirectory() const {
    if (workingDirectory_) return *workingDirectory_;
    std::error_code unknown;
    return fs::current_path(unknown);
}

std::optional<DriveMap::Location> PosixFiles::here() const {
    if (here_) return *here_;
    const fs::path cwd = workingDirectory();
    here_ = cwd.empty() ? std::nullopt : drives_.locate(cwd);
    return *here_;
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

PosixFiles::HostPath PosixFiles::hostPath(std::string_view dosPath) {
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
    const auto host = drives_.resolve(dosPath, current, directory);
    if (!host) return {{dos_error::kInvalidDrive, ""}, {}, {}};
    // Symbolic links are followed, but never out of the drive: the drive is all DOS can see;
    // and never one that another user may have planted (see resolveLinks).
    HostPath result;
    result.drive = drive;
    const WalkedPath real = resolveLinks(*host);
    // A loop is left for the open to find, which names it as such.
    result.real = real.error == 0 ? real.path : host->lexically_normal();
    result.named = result.real;
    const WalkedPath folder = resolveLinks(host->parent_path());
    if (folder.error == 0 && host->has_filename() && *host != drives_.root(drive))
        result.named = folder.path / host->filename();
    for (const WalkedPath* walked : {&folder, &real}) {
        if (walked->error != EACCES) continue;
        result.status = {dos_error::kAccessDenied,
                         linkRefusalText(walked->why) + ": " + walked->refused.string()};
        return result;
    }
    if (!drives_.holds(drive, result.real) || !drives_.holds(drive, result.named))
        result.status = failure(dos_error::kPathNotFound, ENOENT);
    return result;
}

void PosixFiles::allowReadingThrough(const fs::path& link) {
    std::error_code unresolved;
    const fs::path folder = fs::weakly_canonical(link.parent_path(), unresolved);
    readableLinks_.push_back((unresolved ? link.parent_path() : folder) / link.filename());
}

PosixFiles::HostPath PosixFiles::readablePath(std::string_view dosPath) {
    HostPath path = hostPath(dosPath);
    if (path.status.error != dos_error::kPathNotFound) return path;
    // The link itself is where it was allowed (inside the drive: hostPath resolved its
    // folder there); only what it leads to lies outside.
    std::error_code unknown;
    if (fs::is_symlink(path.named, unknown) &&
        std::find(readableLinks_.begin(), readableLinks_.end(), path.named) !=
            readableLinks_.end()) {
        path.status = {};
        path.outside = true;
    }
    return path;
}

std::string PosixFiles::existingName(std::string_view dosPath) {
    const auto path = hostPath(dosPath);
    if (!path) return std::string(dosPath);
    const auto location = drives_.locate(path.named);
    if (!location) return std::string(dosPath);
    return std::string(1, location->drive) + ":\\" + location->directory;
}

std::string PosixFiles::hostName(std::string_view dosPath) {
    const auto path = hostPath(dosPath);
    return path ? path.named.string() : "";
}

}  // namespace platform
