// A host file read whole only when it is no larger than its format allows: a reader of small
// files (a tz zone file) never takes in a file of any size that stands in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

enum class BoundedRead { kRead, kMissing, kNotARegularFile, kTooLarge, kUnreadable };

struct FileBytes {
    BoundedRead status = BoundedRead::kUnreadable;
    std::vector<std::uint8_t> bytes;  // the whole file, when read
    std::string error;                // the system's words, when it could not be read
};

// The file's bytes when it is a regular file of at most `limit` bytes. Never more than
// limit + 1 bytes are read (a file that grows while it is read is still refused), and a FIFO
// or a device is not opened for reading at all.
FileBytes readBounded(const std::filesystem::path& file, std::size_t limit);

}  // namespace platform
