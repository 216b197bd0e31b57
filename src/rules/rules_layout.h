// The byte layout of the rules file localdst.db, shared by tlv and the DOS companion ZONE-FIX.
// Freestanding: constants only.
#pragma once

#include <stdint.h>

namespace rules::layout {

constexpr unsigned kRecordSize = 536;  // the whole file: one record, no header
constexpr unsigned kRuleAt = 381;      // the rule's ten 16-bit little-endian words
constexpr unsigned kMarkerCount = 3;
constexpr unsigned kMarkersAt[kMarkerCount] = {377, 401, 417};
constexpr unsigned kMarkerLength = 4;
constexpr uint8_t kMarker[kMarkerLength] = {0x0D, 0x0A, 0x1A, 0xFF};

// What the rules screen can show and store in each rule word, in the order of the rule: month,
// week ordinal, weekday, hour and minute of the change to daylight time, then of the change back.
struct WordRange {
    int16_t lowest, highest;
};
constexpr unsigned kRuleWordCount = 10;
constexpr WordRange kWordRanges[kRuleWordCount] = {
    {1, 12}, {1, 5}, {1, 7}, {0, 99}, {0, 99}, {1, 12}, {1, 5}, {1, 7}, {0, 99}, {0, 99},
};

}  // namespace rules::layout
