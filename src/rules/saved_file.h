// A file that a run reads, changes and writes back, which knows what it read: its save puts
// back only what this run changed and keeps what another instance of the program saved in the
// meantime, or says that both changed the same record.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace rules {

// Codes of a save that are no DOS errors.
constexpr int kNotRead = -1;           // the file is there but was not (or cannot now be) read
constexpr int kChangedElsewhere = -2;  // another program changed a record this save changed too

// A record of a file, the part two saves may change independently: bytes [at, at + size).
struct ByteUnit {
    std::size_t at;
    std::size_t size;
};

// What a save writes when the file holds `theirs` now and `base` was read: `mine` where only
// this run changed a record, theirs where only they did; nothing when both changed one record
// differently, unless mineWins. Files of another size than the one read do not merge.
std::optional<std::vector<std::uint8_t>> mergeRecords(std::span<const std::uint8_t> base,
                                                      std::span<const std::uint8_t> mine,
                                                      std::span<const std::uint8_t> theirs,
                                                      std::span<const ByteUnit> records,
                                                      bool mineWins);

class SavedFile {
  public:
    // Remembers what a read of the file gave: the bytes, or that there was no file to read.
    void readFrom(const platform::ReadResult& read);
    bool wasRead() const { return there_; }

    // Replaces the file with `mine`, merged with what another program saved since the read
    // (under Files::update). 0, kChangedElsewhere (nothing written; the next save of this copy
    // then puts this run's records over theirs, the user having been told), kNotRead (only
    // when unreadRefused: the file is there and was never read, or cannot be read now), or
    // the DOS error of the write.
    // The host's reason comes with a DOS error.
    platform::FileStatus save(platform::Files& files, std::string_view path,
                              std::span<const std::uint8_t> mine, std::span<const ByteUnit> records,
                              bool unreadRefused);
    // What the last save that went through wrote: this run's records and theirs.
    const std::vector<std::uint8_t>& written() const { return base_; }

  private:
    bool there_ = false;
    std::vector<std::uint8_t> base_;
    bool told_ = false;  // the last save met a change of the same record, and said so
};

// The help line of a save that failed: `what` ("rules", "cities") could not be saved and why,
// in the host's words where they fit; empty for error 0.
std::string saveFailure(std::string_view what, std::string_view file, int error,
                        std::string_view reason);

}  // namespace rules
