// A headless clock's zone from a POSIX TZ string: its offset at any UTC moment as our own zone
// clock works it out, as the Linux clock's C library would.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "rules/posix_tz.h"
#include "rules/tzdata/zone_clock.h"
#include "support/headless.h"

namespace testing_support {

inline platform::HeadlessClock::ZoneOffsets zoneOffsetsOf(const std::string& tz) {
    std::string why;
    const auto posix = rules::parsePosix(tz, why);
    EXPECT_TRUE(posix) << tz << ": " << why;
    const rules::ZoneClock zone(posix.value_or(rules::PosixZone{}));
    return [zone](const platform::UtcMinute& utc) -> std::optional<int> {
        namespace chr = std::chrono;
        const chr::sys_days day{chr::year(utc.year) / utc.month / utc.day};
        return zone.at(day.time_since_epoch() / chr::seconds(1) + utc.hour * 3600 + utc.minute * 60)
                   .utcOffset /
               60;
    };
}

}  // namespace testing_support
