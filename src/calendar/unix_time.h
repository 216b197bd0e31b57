// Day numbers and the host's clock count (seconds since 1970, UTC), for the host programs only:
// the DOS companion has no such clock.
#pragma once

#include <ctime>

#include "calendar/days.h"

namespace calendar {

// The day number of a moment of the host's count, to the nearest millionth of a day.
DayNumber dayNumberOfUnix(std::time_t t);
// The moment of the host's count of a day number, to the nearest second.
std::time_t unixOfDayNumber(DayNumber n);
// 1 January of the year, 00:00 UTC.
std::time_t unixStartOfYear(int year);

}  // namespace calendar
