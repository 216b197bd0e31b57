// Module TZENDDST: the two daylight-saving change moments of a year from a city's rule, and a
// city's local time from UTC (TZENDDST) and UTC from its local time (TZ_GET_ZULU).
#pragma once

#include "calendar/city_record.h"
#include "calendar/day_number.h"

namespace calendar {

// Return code of both entries when daylight-saving time is in effect.
constexpr int kDaylightTime = 4;

// The offset from GMT (hundredths of an hour) as a day number, to the nearest millionth.
DayNumber offsetAsDayNumber(std::int16_t hundredthsOfHour);

// The change moment of one half of a rule (month, ordinal, weekday, hour, minute) in a year.
DayNumber changeMoment(int month, int ordinal, int weekday, int hour, int minute, int year);

struct ChangeMoments {
    DayNumber begin, end;
};
ChangeMoments changeMoments(const CityRecord& city, int year);

int TZENDDST(const CityRecord& city, DayNumber utc, DayNumber& local);
int TZ_GET_ZULU(const CityRecord& city, DayNumber& utc, DayNumber local);

}  // namespace calendar
