/*
 * Checks a rules record in a fixed order, length, then markers, then the range of each word,
 * stopping at the first failure, and puts that outcome into words a message can quote.
 */
#include "dos/rule_record.h"

#include "rules/rules_layout.h"

namespace zonefix {
namespace {

using namespace rules::layout;

static_assert(kRuleWordCount == calendar::kRuleWords);

bool markersInPlace(const uint8_t* bytes) {
    for (unsigned at : kMarkersAt)
        for (unsigned i = 0; i < kMarkerLength; ++i)
            if (bytes[at + i] != kMarker[i]) return false;
    return true;
}

// The low byte comes first and the result is signed: bytes 02 01 give 258, FF FF gives -1.
int16_t wordAt(const uint8_t* bytes, unsigned at) {
    return static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

RuleRead ruleFromFile(const uint8_t* bytes, unsigned size, calendar::DaylightRule& rule) {
    // This has to come first: the marker and word reads below use fixed offsets and check no
    // length themselves.
    if (size < kRecordSize) return RuleRead::kShort;
    if (!markersInPlace(bytes)) return RuleRead::kBadMarker;
    calendar::DaylightRule read;
    for (int w = 0; w < calendar::kRuleWords; ++w) {
        read.words[w] = wordAt(bytes, kRuleAt + 2 * static_cast<unsigned>(w));
        if (read.words[w] < kWordRanges[w].lowest || read.words[w] > kWordRanges[w].highest)
            return RuleRead::kOutOfRange;
    }
    // Assigned only once the last word has passed, so no half-read rule gets out.
    rule = read;
    return RuleRead::kRead;
}

const char* damageText(RuleRead read) {
    switch (read) {
        case RuleRead::kShort:
            return "too short";
        case RuleRead::kBadMarker:
            return "a marker is wrong";
        case RuleRead::kOutOfRange:
            return "a rule word is out of range";
        case RuleRead::kRead:
            break;
    }
    return "";
}

}  // namespace zonefix
