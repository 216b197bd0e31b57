// Symbolic links resolved by the program itself, as the kernel resolves them on an open: so
// that the kernel's protection of shared folders (fs.protected_symlinks) still holds for the
// paths the program opens afterwards without following any link.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Why a link was not followed.
enum class LinkRefusal {
    kNone,
    kSharedFolder,  // another user's link in a sticky, world-writable folder (/tmp)
    kOthersLink,    // another user's link anywhere else
};

struct WalkedPath {
    std::filesystem::path path;     // every link resolved; a missing tail kept as it is named
    int error = 0;                  // 0, ELOOP (too many links) or EACCES (a link refused)
    std::filesystem::path refused;  // the link refused, with EACCES
    LinkRefusal why = LinkRefusal::kNone;
};

// Resolves the links of an absolute path, as std::filesystem::weakly_canonical does, but for
// a link that another user may have planted to lead the program elsewhere, which is refused:
// - in a sticky, world-writable folder (/tmp), a link that belongs neither to the folder's
//   owner nor to the user the program runs as (the kernel's own fs.protected_symlinks rule);
// - anywhere else, a link that belongs neither to the user nor to root. The kernel follows
//   those, but root running tlv in a folder of another user's (tlv --home ~ann/tolvane) would
//   then write wherever that user chose, a file only root may write included. A link belongs
//   to whoever could write its folder, so the user's own folders hold only the user's links;
//   root's links are the system's own (/lib64, /etc/alternatives) and lead nobody anywhere
//   they could not go.
WalkedPath resolveLinks(const std::filesystem::path& absolute);

// The words of a refusal for a message: "a link another user put in a shared folder".
std::string linkRefusalText(LinkRefusal why);

}  // namespace platform
