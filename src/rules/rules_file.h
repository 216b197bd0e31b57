// The rules file localdst.db: one 536-byte record holding the local daylight-saving rule
// between three markers, the rest reserved and carried through unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "rules/rules_layout.h"
#include "rules/saved_file.h"

namespace rules {

struct RulesRecord {
    static constexpr std::size_t kSize = layout::kRecordSize;
    static constexpr std::size_t kRuleAt = layout::kRuleAt;
    static constexpr std::array<std::size_t, 3> kMarkersAt = {
        layout::kMarkersAt[0], layout::kMarkersAt[1], layout::kMarkersAt[2]};
    static constexpr std::array<std::uint8_t, 4> kMarker = {layout::kMarker[0], layout::kMarker[1],
                                                            layout::kMarker[2], layout::kMarker[3]};

    std::array<std::uint8_t, kSize> bytes{};

    // The record a run starts with: blanks, the markers, and the rule 02:00 First Sunday of
    // April to 02:00 Last Sunday of October.
    static RulesRecord initial();

    std::int16_t word(int index) const;  // rule word 0-9
    void setWord(int index, std::int16_t value);
    void putMarkers();
};
static_assert(sizeof(RulesRecord) == 536);

// Return codes of the read.
constexpr int kRead = 0;
constexpr int kCannotOpen = 4;
constexpr int kBadMarker = 12;

constexpr std::string_view kFileName = "localdst.db";

// Fills the record from the file: 0, 4 (cannot open: record untouched) or 12 (a marker is wrong:
// the record holds what was read). A short file fills only what it holds.
int readRules(platform::Files& files, std::string_view path, RulesRecord& record);

// What is wrong with the rules file, in a few words for a warning ("it is 535 bytes, not 536"),
// as ZONE-FIX would refuse it too; empty when the file is whole, or missing.
std::string rulesFileDamage(platform::Files& files, std::string_view path);

// The same, remembering in `saved` what was read, for a save that merges (below).
int readRules(platform::Files& files, std::string_view path, RulesRecord& record, SavedFile& saved);

// Puts the markers into the record and replaces the file with it atomically: 0, or the DOS
// error of the failed write with the host's reason, the old file then left as it was.
platform::FileStatus writeRules(platform::Files& files, std::string_view path, RulesRecord& record);
// The same, as a save of what `saved` read: the file holds one record, so a change that another
// program saved since gives kChangedElsewhere (nothing written) unless this run left the
// record as it read it, which then keeps theirs. The record then holds what was written.
platform::FileStatus writeRules(platform::Files& files, std::string_view path, RulesRecord& record,
                                SavedFile& saved);

}  // namespace rules
