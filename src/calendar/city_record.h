// The 44-byte city record of the city file: a daylight-saving rule of ten words, the standard
// offset from GMT in hundredths of an hour, the observe flag and a 20-character name. Words are
// 16-bit little-endian whatever the host.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "calendar/rule_moments.h"
#include "platform/little_endian.h"

namespace calendar {

using platform::readWord;
using platform::writeWord;

struct CityRecord {
    static constexpr std::size_t kSize = 44;
    static constexpr std::size_t kOffsetAt = 20, kObserveAt = 22, kNameAt = 23, kNameLength = 20;
    std::array<std::uint8_t, kSize> bytes{};

    std::int16_t rule(int word) const {
        return readWord(bytes, static_cast<std::size_t>(word) * 2);
    }
    void setRule(int word, std::int16_t v) {
        writeWord(bytes, static_cast<std::size_t>(word) * 2, v);
    }
    DaylightRule daylightRule() const {
        DaylightRule rule;
        for (int word = 0; word < kRuleWords; ++word) rule.words[word] = this->rule(word);
        return rule;
    }
    std::int16_t offset() const { return readWord(bytes, kOffsetAt); }
    void setOffset(std::int16_t v) { writeWord(bytes, kOffsetAt, v); }
    bool observes() const { return bytes[kObserveAt] != 'N'; }
    std::uint8_t observe() const { return bytes[kObserveAt]; }
    void setObserve(std::uint8_t flag) { bytes[kObserveAt] = flag; }
    std::string name() const {
        return std::string(bytes.begin() + kNameAt, bytes.begin() + kNameAt + kNameLength);
    }
    void setName(std::string_view name);
};
static_assert(sizeof(CityRecord) == 44);

inline void CityRecord::setName(std::string_view name) {
    for (std::size_t i = 0; i < kNameLength; ++i)
        bytes[kNameAt + i] = i < name.size() ? static_cast<std::uint8_t>(name[i]) : ' ';
}

}  // namespace calendar
