// Host files the program reads or makes by their host path, outside any DOS drive: the tz
// database, the installed data, the home folder that tlv --home fills. Read whole only when no
// larger than their format allows (a reader of small files never takes in a file of any size
// that stands in their place); written whole or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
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

// The same as text, or nothing when the file could not be read whole.
std::optional<std::string> readBoundedText(const std::filesystem::path& file, std::size_t limit);

// The text tables read by their host path (the tz database's tzdata.zi and zone1970.tab, the
// installed city list, a home's zone list) are a few hundred kilobytes at most; a file far
// larger standing in their place is none of them.
constexpr std::size_t kLargestTextTable = 4 << 20;

// A text table whole, or "" when it cannot be read (as an empty table reads).
inline std::string readTextTable(const std::filesystem::path& file) {
    return readBoundedText(file, kLargestTextTable).value_or("");
}

// What making a host file came to: 0, or the errno of the step that failed.
struct HostWrite {
    int error = 0;
    explicit operator bool() const { return error == 0; }
};

// Publishes a file that must not exist yet: written whole and flushed under a temporary name
// in its folder, then linked to its own name. A name that is taken keeps what it has (the
// user's own file always wins), which counts as done; a program killed at any moment leaves
// the whole file or none. The mode is the new file's, under the umask.
HostWrite publishNew(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                     unsigned mode);

// Replaces a file whole: written beside it the same way, then renamed over it.
HostWrite replaceWhole(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                       unsigned mode);

}  // namespace platform
