/*
 * Turns an errno into the two halves of a FileStatus: a DOS error code for the program and a short
 * reason for the user. hostFailure derives both from the same errno, while failure takes a DOS
 * code its caller has already chosen. One errno can depend on the path too, so the file system may
 * be asked again.
 */
#include "platform/posix/host_error.h"

#include <cerrno>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

std::string reasonInWords(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "permission denied";
        case EROFS:
            return "read-only file system";
        case ENOENT:
            return "no such folder";
        case ENOTDIR:
        case EEXIST:
            return "not a directory";
        case ENOSPC:
        case EDQUOT:
            return "disk full";
        case EFBIG:
            return "file too large";
        case ELOOP:
            return "link loop";
        // FolderLock::take gives this when its wait runs out.
        case EWOULDBLOCK:
            return "in use by another tlv";
        case 0:
            return "";
        default:
            return std::error_code(error, std::generic_category()).message();
    }
}

int dosErrorOf(int error, const fs::path& path) {
    switch (error) {
        // DOS tells a missing file from a missing folder, but ENOENT covers both, so the parent
        // decides: for /d/x, file not found if /d is a folder, else path not found.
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
        case ENXIO:
            return dos_error::kAccessDenied;
        // A full disk, a file too large and a link loop all end here; only the words tell them
        // apart.
        default:
            return dos_error::kWriteFault;
    }
}

FileStatus failure(int dosError, int hostError) {
    // DOS's "file exists" is the one failure where the name, not the folder, is in the way.
    return {dosError,
            hostError == EEXIST ? "a file of that name is there" : reasonInWords(hostError)};
}

FileStatus hostFailure(int error, const fs::path& path) {
    return failure(dosErrorOf(error, path), error);
}

}  // namespace platform
