/*
 * Saves a file by comparing three versions of it: what this run read (base), what it wants to
 * write (mine) and what the file holds now (theirs). SavedFile::save hands a Merge to
 * Files::update, which gives it the present content, and the Merge decides there what to write,
 * with mergeRecords settling each record. What was written becomes the base of the next save. A
 * refusal because of another program's change is remembered, and the next save then wins.
 */
#include "rules/saved_file.h"

#include <algorithm>
#include <optional>

namespace rules {
namespace {

// Clips the unit to the bytes there are: {8, 4} of 10 bytes gives 2, and a unit starting past the
// end gives none.
std::span<const std::uint8_t> slice(std::span<const std::uint8_t> bytes, const ByteUnit& unit) {
    if (unit.at >= bytes.size()) return {};
    return bytes.subspan(unit.at, std::min(unit.size, bytes.size() - unit.at));
}

// The form of std::equal with both ends also compares the lengths, so spans of different size
// differ and neither is read past its end.
bool same(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool missing(int error) {
    return error == platform::dos_error::kFileNotFound ||
           error == platform::dos_error::kPathNotFound;
}

// The decision under the folder's lock.
class Merge : public platform::FileChange {
  public:
    // Keeps views, not copies: the base and this run's bytes have to outlive the merge and stay
    // unchanged until the update is over.
    Merge(bool there, std::span<const std::uint8_t> base, std::span<const std::uint8_t> mine,
          std::span<const ByteUnit> records, bool unreadRefused, bool mineWins)
        : there_(there),
          base_(base),
          mine_(mine),
          records_(records),
          unreadRefused_(unreadRefused),
          mineWins_(mineWins) {}

    int change(const platform::ReadResult& now, std::vector<std::uint8_t>& replacement) override {
        replacement.assign(mine_.begin(), mine_.end());
        // Set before the early returns, which write this run's bytes unmerged; the merged case
        // sets it again at the end.
        written_ = replacement;
        // No file now: nothing of anyone's is lost by writing this run's.
        if (missing(now.error)) return 0;
        if (now.error != platform::dos_error::kNone) return unreadRefused_ ? kNotRead : 0;
        if (!there_) {
            // Made by another program since this run found none.
            if (unreadRefused_) return kNotRead;
            // The same bytes from both sides are no conflict, even though this run has no base to
            // compare with.
            if (mineWins_ || same(now.bytes, mine_)) return 0;
            return kChangedElsewhere;
        }
        if (!same(now.bytes, base_)) {
            auto merged = mergeRecords(base_, mine_, now.bytes, records_, mineWins_);
            if (!merged) return kChangedElsewhere;
            replacement = std::move(*merged);
        }
        written_ = replacement;
        return 0;
    }

    // What the change decided to write, once it did.
    const std::vector<std::uint8_t>& written() const { return written_; }

  private:
    bool there_;
    std::span<const std::uint8_t> base_, mine_;
    std::span<const ByteUnit> records_;
    bool unreadRefused_, mineWins_;
    std::vector<std::uint8_t> written_;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> mergeRecords(std::span<const std::uint8_t> base,
                                                      std::span<const std::uint8_t> mine,
                                                      std::span<const std::uint8_t> theirs,
                                                      std::span<const ByteUnit> records,
                                                      bool mineWins) {
    std::vector<std::uint8_t> merged(mine.begin(), mine.end());
    // Records are matched by position, which means nothing between files of different size. With
    // mineWins this run's bytes then replace the whole file, not just the records it changed.
    if (base.size() != theirs.size()) {
        if (mineWins) return merged;
        return std::nullopt;
    }
    for (const ByteUnit& record : records) {
        const auto b = slice(base, record), m = slice(mine, record), t = slice(theirs, record);
        // With base A: mine A and theirs B gives B; mine B and theirs A gives B; B on both sides
        // gives B; mine B and theirs C gives nothing, or B with mineWins. The copy fits because
        // base and theirs have one size here and mine equals base in this record. Bytes outside
        // the listed records stay this run's.
        if (same(m, b)) {
            std::copy(t.begin(), t.end(), merged.begin() + static_cast<std::ptrdiff_t>(record.at));
        } else if (!same(t, b) && !same(t, m) && !mineWins) {
            return std::nullopt;
        }
    }
    return merged;
}

// A read that failed leaves no base, even if it gave some bytes. A new read also takes back the
// right to overwrite that an earlier refusal gave.
void SavedFile::readFrom(const platform::ReadResult& read) {
    there_ = read.error == platform::dos_error::kNone;
    base_ = there_ ? read.bytes : std::vector<std::uint8_t>{};
    told_ = false;
}

platform::FileStatus SavedFile::save(platform::Files& files, std::string_view path,
                                     std::span<const std::uint8_t> mine,
                                     std::span<const ByteUnit> records, bool unreadRefused) {
    Merge merge(there_, base_, mine, records, unreadRefused, told_);
    platform::FileStatus saved = files.update(path, std::max(mine.size(), base_.size()), merge);
    const int code = saved.error;
    // Told once, the user's next save puts this run's records over theirs, also after a save
    // that failed for another reason in between.
    told_ = (told_ || code == kChangedElsewhere) && code != 0;
    // The base moves only after a save that went through, so after a failed one the next merge
    // still compares with what was last read or written.
    if (code == 0) {
        there_ = true;
        base_ = merge.written();
    }
    return saved;
}

std::string saveFailure(std::string_view what, std::string_view file, int error,
                        std::string_view reason) {
    constexpr std::size_t kWidth = 80;
    if (error == 0) return {};
    if (error == kChangedElsewhere)
        return " " + std::string(file) +
               " was changed by another tlv: [F7] save over it, [Esc] leave";
    if (error == kNotRead)
        return " Not saved: the city file could not be read. Leave with [Esc], then try again";
    // For "rules" the head has 31 characters and the tail 26, which leaves 23 of the 80 for the
    // host's reason; a longer one gives way to the usual guess. With "cities" that guess fills the
    // line to exactly 80.
    const std::string tail = "?) [F7] retry, [Esc] leave";
    const std::string head = " The " + std::string(what) + " could not be saved (";
    // "Permission denied" is what DOS calls read-only, which the usual guess already names.
    if (!reason.empty() && reason != "permission denied" &&
        head.size() + reason.size() + tail.size() <= kWidth)
        return head + std::string(reason) + tail;
    return head + "disk full or read-only" + tail;
}

}  // namespace rules
