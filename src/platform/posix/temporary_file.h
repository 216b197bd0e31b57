// The one way the program writes a file whole: under a temporary name in the file's own folder,
// flushed, then given its name (renamed over the old file, or linked where no file is yet).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platform {

// Temporary files are named with this prefix, so that those of a write that never finished
// (the program killed) are known and removed at a later write into their folder.
inline constexpr std::string_view kTemporaryPrefix = ".tlvsave.";

// A file being written under a temporary name in a folder held open (the folder's descriptor
// stays the caller's, and open while this lives); removed again unless it got its name.
class TemporaryFile {
  public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    // Makes it (mode 0600, locked while it lives) for the name `leaf` in `folder`, after the
    // leftovers of writes killed there are removed: 0 or the errno.
    int create(int folder, std::string_view leaf);
    int fd() const { return fd_; }

    // Flushes what was written to the disk: 0 or the errno.
    int flush();
    // Gives it its name over whatever had it, then flushes the folder: 0 or the errno.
    int renameOver();
    // Gives it its name only when nothing has it yet (EEXIST when something has: what is
    // there wins, and no moment shows a half-written file by that name), then flushes the
    // folder: 0 or the errno.
    int linkAsNew();

  private:
    int folder_ = -1;
    int fd_ = -1;
    std::string leaf_;
    std::string name_;
    bool named_ = false;  // renamed: nothing of it is left to remove
};

// Flushes a folder held open, so that a name just given in it survives a power cut.
void flushFolder(int folder);

// The permission bits a new file gets from the umask.
unsigned newFileMode(unsigned requested);

}  // namespace platform
