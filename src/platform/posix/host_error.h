// The host's reasons for a failure (an errno): as a DOS error, and in the few words a message
// uses.
#pragma once

#include <filesystem>
#include <string>

#include "platform/files.h"

namespace platform {

// "permission denied", "disk full", "file too large", "read-only file system", "link loop", ...
std::string reasonInWords(int error);

// The DOS error DOS would give for the host's failure on this path.
int dosErrorOf(int error, const std::filesystem::path& path);

// The failure as a file operation reports it: its DOS error and the host's reason with it.
FileStatus hostFailure(int error, const std::filesystem::path& path);
// A failure DOS names on its own (a name that is not a regular file, say), with the host's
// reason for it.
FileStatus failure(int dosError, int hostError);

}  // namespace platform
