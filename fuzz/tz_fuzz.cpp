// Our tz reader on random bytes: as a zone file (TZif), as its footer and as a TZ value. No
// crash, no report from the sanitizers (UBSan's overflow checks included), and a zone that
// reads gives a local time at every moment asked, its offset within the day either way.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "rules/tzdata/zone_clock.h"

namespace {

constexpr std::int64_t kMoments[] = {INT64_MIN / 2, -2'208'988'800, 0,
                                     1'774'746'000, 4'102'444'800,  INT64_MAX / 2};

void check(const rules::ZoneClock& clock) {
    for (const std::int64_t t : kMoments) {
        const rules::LocalTime local = clock.at(t);
        if (local.utcOffset <= -2 * 86'400 || local.utcOffset >= 2 * 86'400) std::abort();
    }
    clock.changes(1'767'225'600, 1'767'225'600 + 86'400 * 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    if (auto file = rules::parseTzFile(std::span(data, size), why)) {
        std::optional<rules::PosixZone> rule = rules::parsePosix(file->footer, why);
        check(rules::ZoneClock(*file, rule));
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto posix = rules::parsePosix(text, why)) {
        check(rules::ZoneClock(*posix));
        rules::recordOf(*posix, why);
    }
    return 0;
}
