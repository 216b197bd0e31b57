/*
 * Moves the local daylight-saving rule between its file and a record in memory. Reads share one
 * step that copies the bytes and then tests the markers; writes put the markers in first, as that
 * step refuses a record without them. The variants with a SavedFile work as a pair: the read notes
 * what the file held, and the later save relies on it.
 */
#include "rules/rules_file.h"

#include <algorithm>

#include "calendar/rule_moments.h"
#include "platform/little_endian.h"
#include "rules/rules_layout.h"

namespace rules {

RulesRecord RulesRecord::initial() {
    RulesRecord record;
    record.bytes.fill(' ');
    record.putMarkers();
    for (int i = 0; i < calendar::kRuleWords; ++i)
        record.setWord(i, calendar::kDefaultRule.words[i]);
    return record;
}

std::int16_t RulesRecord::word(int index) const {
    // Word 9 lies at 381 + 18 = 399 and ends right before the marker at 401; the index is not
    // checked here.
    return platform::readWord(bytes, kRuleAt + 2 * static_cast<std::size_t>(index));
}

void RulesRecord::setWord(int index, std::int16_t value) {
    platform::writeWord(bytes, kRuleAt + 2 * static_cast<std::size_t>(index), value);
}

void RulesRecord::putMarkers() {
    for (std::size_t at : kMarkersAt) std::copy(kMarker.begin(), kMarker.end(), bytes.begin() + at);
}

namespace {

constexpr ByteUnit kWholeRecord[] = {{0, RulesRecord::kSize}};

// Takes at most 536 bytes, as the copy has no bound of its own. A failed read that still brought
// bytes is used. The markers are tested in the record, so after a short read those past its end
// are the ones it held before.
int fill(const platform::ReadResult& read, RulesRecord& record) {
    if (read.error != platform::dos_error::kNone && read.bytes.empty()) return kCannotOpen;
    std::copy(read.bytes.begin(), read.bytes.end(), record.bytes.begin());
    for (std::size_t at : RulesRecord::kMarkersAt)
        if (!std::equal(RulesRecord::kMarker.begin(), RulesRecord::kMarker.end(),
                        record.bytes.begin() + at))
            return kBadMarker;
    return kRead;
}

}  // namespace

int readRules(platform::Files& files, std::string_view path, RulesRecord& record) {
    return fill(files.read(path, RulesRecord::kSize), record);
}

int readRules(platform::Files& files, std::string_view path, RulesRecord& record,
              SavedFile& saved) {
    const platform::ReadResult read = files.read(path, RulesRecord::kSize);
    saved.readFrom(read);
    return fill(read, record);
}

std::string rulesFileDamage(platform::Files& files, std::string_view path) {
    // One byte more than a record, so that a longer file does not pass for a whole one.
    const platform::ReadResult read = files.read(path, RulesRecord::kSize + 1);
    if (read.error != platform::dos_error::kNone) return "";
    const std::size_t size = read.bytes.size();
    if (size != RulesRecord::kSize)
        return size == 0 ? "it is empty"
                         : "it is " + std::to_string(size) + " bytes, not " +
                               std::to_string(RulesRecord::kSize);
    RulesRecord record;
    if (fill(read, record) == kBadMarker) return "a marker is wrong";
    static constexpr const char* kWordNames[] = {"month", "week", "weekday", "hour", "minute"};
    constexpr int kPerChange = 5;
    for (int w = 0; w < calendar::kRuleWords; ++w) {
        const auto range = layout::kWordRanges[w];
        // Stops at the first word out of range: 100 in word 8 gives "the hour of the change back
        // is 100, not 0-99", as 8 % 5 is 3.
        if (const int value = record.word(w); value < range.lowest || value > range.highest)
            return std::string("the ") + kWordNames[w % kPerChange] + " of the change " +
                   (w < kPerChange ? "to daylight time" : "back") + " is " + std::to_string(value) +
                   ", not " + std::to_string(range.lowest) + "-" + std::to_string(range.highest);
    }
    return "";
}

platform::FileStatus writeRules(platform::Files& files, std::string_view path,
                                RulesRecord& record) {
    record.putMarkers();
    return files.replace(path, record.bytes);
}

platform::FileStatus writeRules(platform::Files& files, std::string_view path, RulesRecord& record,
                                SavedFile& saved) {
    record.putMarkers();
    platform::FileStatus written = saved.save(files, path, record.bytes, kWholeRecord, false);
    if (written.error == 0) {
        // The save may have kept another program's bytes, so the record is brought in line with
        // what was written; after a failure it keeps the caller's values.
        const auto& bytes = saved.written();
        std::copy_n(bytes.begin(), std::min(bytes.size(), record.bytes.size()),
                    record.bytes.begin());
    }
    return written;
}

}  // namespace rules
