// A compiled zone of the tz database (TZif, versions 1 to 4, RFC 8536): its transitions, its
// local time types and its footer, the POSIX rule for the times after the last transition.
// Parsed from bytes with every count checked against the format's limits and the bytes there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rules {

struct TimeType {
    std::int32_t utcOffset = 0;  // seconds east of Greenwich
    bool daylight = false;
    std::string abbreviation;
};

struct Transition {
    std::int64_t at = 0;    // Unix seconds
    std::uint8_t type = 0;  // an index into the types
};

struct TzFile {
    int version = 1;                      // 1 to 4
    std::vector<Transition> transitions;  // in time order
    std::vector<TimeType> types;          // at least one
    std::string footer;                   // empty for version 1, or a zone with no rule
};

// The limits of the reference implementation's reader, which every zone the tz database ships
// keeps: a file beyond them is no zone file.
constexpr std::size_t kMostTransitions = 2000, kMostTypes = 256, kMostAbbreviationBytes = 256,
                      kMostLeapSeconds = 50, kLongestFooter = 256;

// The largest file those limits allow: the 32-bit part, the 64-bit part and the footer.
constexpr std::size_t kLargestTzFile =
    2 * 44 + kMostTransitions * (4 + 1) + kMostTypes * 6 + kMostAbbreviationBytes +
    kMostLeapSeconds * (4 + 4) + 2 * kMostTypes + kMostTransitions * (8 + 1) + kMostTypes * 6 +
    kMostAbbreviationBytes + kMostLeapSeconds * (8 + 4) + 2 * kMostTypes + kLongestFooter + 2;

// The zone in the bytes, or nothing and the reason.
std::optional<TzFile> parseTzFile(std::span<const std::uint8_t> bytes, std::string& why);

}  // namespace rules
