// A zone's clock at any moment, worked out from the tz database's own data (a zone file's
// transitions, then its footer) or from a POSIX TZ string alone: what the C library's
// localtime gives, without setting TZ for the whole process.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/posix_tz.h"
#include "rules/tzdata/tz_file.h"

namespace rules {

struct LocalTime {
    std::int32_t utcOffset = 0;  // seconds east of Greenwich
    bool daylight = false;       // as the tz database calls it (Dublin's winter is daylight)
};

// The POSIX rule's local time at a Unix moment.
LocalTime posixLocalTime(const PosixZone& zone, std::int64_t utc);

class ZoneClock {
  public:
    // A zone file whose footer (if any) has been read as a rule: `footer` is its reading.
    ZoneClock(TzFile file, std::optional<PosixZone> footer);
    explicit ZoneClock(PosixZone posix);

    LocalTime at(std::int64_t utc) const;

    // The moments in [from, to) at which the offset changes, to the second.
    std::vector<std::int64_t> changes(std::int64_t from, std::int64_t to) const;

    // Every moment in [from, to] at which the local time may change (a superset: also each
    // year's start, where the rule's year turns): between two of them it stays the same.
    std::vector<std::int64_t> changePoints(std::int64_t from, std::int64_t to) const;

    // The rule for the times after the listed transitions, when there is one.
    const std::optional<PosixZone>& rule() const { return rule_; }

  private:
    TzFile file_;
    std::optional<PosixZone> rule_;
    bool fileOnly_ = false;  // a POSIX string alone has no transitions
};

}  // namespace rules
