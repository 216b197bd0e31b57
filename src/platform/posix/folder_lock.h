// The lock of a folder that saves into it hold, so that a read-modify-write of one instance
// of the program is never cut into by another's save.
#pragma once

#include "platform/posix/descriptor.h"

namespace platform {

// flock on the folder itself: a lock on the file would be lost with the file when a save
// renames its successor over it. Held while it lives.
struct FolderLock {
    Descriptor fd{-1};
    // 0, or the errno of the failure: EWOULDBLOCK when another instance keeps it too long.
    int take(int folder);
};

}  // namespace platform
