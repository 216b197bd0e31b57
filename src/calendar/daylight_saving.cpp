/*
 * Moves a time between UTC and a city's clock by its standard offset, and by one more hour when
 * its rule puts the moment in daylight time.
 */
#include "calendar/daylight_saving.h"

namespace calendar {

DayNumber offsetAsDayNumber(std::int16_t hundredthsOfHour) {
    // -500 (five hours behind) gives -5,000,000 / 24, rounded to -208,333.
    return roundedDivide(static_cast<std::int64_t>(hundredthsOfHour) * 10'000, 24);
}

int TZENDDST(const CityClock& city, DayNumber utc, DayNumber& local) {
    const DayNumber standard = utc + offsetAsDayNumber(city.offset());
    local = standard;
    if (!city.observes() || !daylightAtStandardTime(city.daylightRule(), standard)) return 0;
    local = standard + kOneHour;
    return kDaylightTime;
}

int TZ_GET_ZULU(const CityClock& city, DayNumber& utc, DayNumber local) {
    utc = local - offsetAsDayNumber(city.offset());
    // The repeated hour counts as daylight time: 01:30 before a 02:00 end is in.
    if (!city.observes() || !daylightAtLocalTime(city.daylightRule(), local)) return 0;
    utc -= kOneHour;
    return kDaylightTime;
}

}  // namespace calendar
