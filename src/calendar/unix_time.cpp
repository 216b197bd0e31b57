/*
 * Converts by scaling the distance from 1 January 1970 between seconds and millionths of a day.
 */
#include "calendar/unix_time.h"

namespace calendar {
namespace {

constexpr int64_t kSecondsPerDay = 86'400;

DayNumber unixEpoch() {
    return dayNumberFrom({1970, 1, 1}, {});
}

}  // namespace

DayNumber dayNumberOfUnix(std::time_t t) {
    return unixEpoch() + roundedDivide(static_cast<int64_t>(t) * kOneDay, kSecondsPerDay);
}

std::time_t unixOfDayNumber(DayNumber n) {
    // A millionth is 0.0864 seconds, so rounding gives back the second that dayNumberOfUnix was
    // given.
    return static_cast<std::time_t>(roundedDivide((n - unixEpoch()) * kSecondsPerDay, kOneDay));
}

std::time_t unixStartOfYear(int year) {
    return unixOfDayNumber(dayNumberFrom({static_cast<int16_t>(year), 1, 1}, {}));
}

}  // namespace calendar
