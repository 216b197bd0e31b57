// Symbolic links resolved by the program itself, as the kernel resolves them on an open: so
// that the kernel's protection of shared folders (fs.protected_symlinks) still holds for the
// paths the program opens afterwards without following any link.
#pragma once

#include <filesystem>

namespace platform {

struct WalkedPath {
    std::filesystem::path path;     // every link resolved; a missing tail kept as it is named
    int error = 0;                  // 0, ELOOP (too many links) or EACCES (a link refused)
    std::filesystem::path refused;  // the link refused, with EACCES
};

// Resolves the links of an absolute path, as std::filesystem::weakly_canonical does, but for
// a link in a sticky, world-writable folder (/tmp) that belongs neither to the folder's owner
// nor to the user the program runs as: that one is refused, as the kernel refuses it with
// fs.protected_symlinks, since another user may have planted it there to lead a program
// elsewhere.
WalkedPath resolveLinks(const std::filesystem::path& absolute);

}  // namespace platform
