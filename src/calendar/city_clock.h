// What TZENDDST and TZ_GET_ZULU read of a city: the first 23 bytes of its city record, a
// daylight-saving rule of ten words, the standard offset from GMT in hundredths of an hour and
// the observe flag. Words are 16-bit little-endian whatever the host. The whole record (the
// name after these bytes) is the city file's, in rules/city_record.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "calendar/rule_moments.h"
#include "platform/little_endian.h"

namespace calendar {

// The clock's fields over the first 23 bytes of a record's `bytes`: the clock's own, and the
// city record's that begins with them.
template <class Record>
struct ClockFields {
    static constexpr std::size_t kClockSize = 23, kOffsetAt = 20, kObserveAt = 22;

    std::int16_t rule(int word) const {
        return platform::readWord(self().bytes, static_cast<std::size_t>(word) * 2);
    }
    void setRule(int word, std::int16_t v) {
        platform::writeWord(self().bytes, static_cast<std::size_t>(word) * 2, v);
    }
    DaylightRule daylightRule() const {
        DaylightRule rule;
        for (int word = 0; word < kRuleWords; ++word) rule.words[word] = this->rule(word);
        return rule;
    }
    std::int16_t offset() const { return platform::readWord(self().bytes, kOffsetAt); }
    void setOffset(std::int16_t v) { platform::writeWord(self().bytes, kOffsetAt, v); }
    bool observes() const { return self().bytes[kObserveAt] != 'N'; }
    std::uint8_t observe() const { return self().bytes[kObserveAt]; }
    void setObserve(std::uint8_t flag) { self().bytes[kObserveAt] = flag; }

  private:
    const Record& self() const { return static_cast<const Record&>(*this); }
    Record& self() { return static_cast<Record&>(*this); }
};

struct CityClock : ClockFields<CityClock> {
    std::array<std::uint8_t, kClockSize> bytes{};
};
static_assert(sizeof(CityClock) == 23);

}  // namespace calendar
