// Module TZENDDST: a city's local time from UTC (TZENDDST) and UTC from its local time
// (TZ_GET_ZULU), over the change moments of rule_moments.h.
#pragma once

#include "calendar/city_clock.h"
#include "calendar/day_number.h"
#include "calendar/rule_moments.h"

namespace calendar {

// Return code of both entries when daylight-saving time is in effect.
constexpr int kDaylightTime = 4;

// The offset from GMT (hundredths of an hour) as a day number, to the nearest millionth.
DayNumber offsetAsDayNumber(std::int16_t hundredthsOfHour);

// Of a city's clock, or of a city record, which begins with one.
template <class Record>
ChangeMoments changeMoments(const ClockFields<Record>& city, int year) {
    return changeMoments(city.daylightRule(), year);
}

int TZENDDST(const CityClock& city, DayNumber utc, DayNumber& local);
int TZ_GET_ZULU(const CityClock& city, DayNumber& utc, DayNumber local);

}  // namespace calendar
