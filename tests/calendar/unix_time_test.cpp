// Day numbers and the host's seconds since 1970, both ways, at moments written out by hand.
#include "calendar/unix_time.h"

#include <gtest/gtest.h>

#include "calendar/day_number.h"

namespace calendar {
namespace {

TEST(UnixTime, BothWaysAtKnownMoments) {
    struct Case {
        std::time_t unix;
        DayNumber dayNumber;
    };
    const Case cases[] = {
        {0, dayNumberOf(1970, 1, 1)},
        {696'334'500, dayNumberOf(1992, 1, 25, 10, 15)},
        {1'767'225'600, dayNumberOf(2026, 1, 1)},
        {-2'147'483'648, dayNumberOf(1901, 12, 13, 20, 45, 52)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dayNumberOfUnix(c.unix), c.dayNumber) << c.unix;
        EXPECT_EQ(unixOfDayNumber(c.dayNumber), c.unix) << c.unix;
    }
    EXPECT_EQ(unixStartOfYear(2026), 1'767'225'600);
    // 02:00 is a few hundredths of a second early as a day number; it comes back to the second.
    EXPECT_EQ(unixOfDayNumber(dayNumberOf(2026, 3, 8, 2, 0)), 1'772'935'200);
}

}  // namespace
}  // namespace calendar
