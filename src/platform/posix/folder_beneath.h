// A folder below a drive's root, opened without following any link on the way.
#pragma once

#include <filesystem>

namespace platform {

// By openat2 beneath the root (Linux 5.6 and later), else component by component with
// O_NOFOLLOW: a descriptor (O_PATH) of the folder, or -1 and errno (ELOOP or EXDEV where a
// link stood in the way).
int openFolderBeneath(const std::filesystem::path& root, const std::filesystem::path& relative);

}  // namespace platform
