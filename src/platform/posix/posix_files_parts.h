// What the parts of PosixFiles share: a folder held open beneath its drive, and a temporary
// file in one.
#pragma once

#include <string>

#include "platform/posix/descriptor.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/temporary_file.h"

namespace platform {

// A folder held open beneath its drive, and a name in it.
struct PosixFiles::Folder {
    Descriptor fd{-1};
    std::string leaf;
};

// A temporary file in a folder held open, removed again unless it was given its final name
// (the file is closed and removed before the folder is).
struct PosixFiles::Temporary {
    Folder folder;  // where it and its final name are
    TemporaryFile file;
};

}  // namespace platform
