#include "calendar/daylight_saving.h"

namespace calendar {
namespace {

int yearOf(DayNumber n) {
    return dateOf(n).date.year;
}

// Whether a moment lies in the daylight-saving period from begin up to last (both included).
// A rule whose begin comes later in the year than its end spans the turn of the year (the
// southern hemisphere): the period runs from the begin to the end of the year and from the
// start of the year up to the end.
bool inPeriod(DayNumber moment, ChangeMoments changes, DayNumber last) {
    if (changes.begin <= changes.end) return moment <= last && moment >= changes.begin;
    return moment >= changes.begin || moment <= last;
}

}  // namespace

DayNumber offsetAsDayNumber(std::int16_t hundredthsOfHour) {
    return roundedDivide(static_cast<std::int64_t>(hundredthsOfHour) * 10'000, 24);
}

DayNumber changeMoment(int month, int ordinal, int weekday, int hour, int minute, int year) {
    DateRecord start{static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
                     static_cast<std::int16_t>(7 * ordinal + 1)};
    if (ordinal >= 5)
        start = {static_cast<std::int16_t>(year), static_cast<std::int16_t>(month + 1), 1};
    DayNumber d = 0;
    LOTUSDTE(start, {}, d);
    // Back to the wanted weekday: at least one step, at most seven, whatever the rule holds.
    const int wanted = ((weekday % 7) + 7) % 7;
    for (int step = 0; step < 7; ++step) {
        d -= kOneDay;
        if (weekdayOf(d) == wanted) break;
    }
    const DateTime day = dateOf(d);
    DayNumber moment = 0;
    LOTUSDTE(day.date, {static_cast<std::int16_t>(hour), static_cast<std::int16_t>(minute), 0, 0},
             moment);
    return moment;
}

ChangeMoments changeMoments(const CityRecord& city, int year) {
    return {changeMoment(city.rule(kBeginMonth), city.rule(kBeginOrdinal), city.rule(kBeginWeekday),
                         city.rule(kBeginHour), city.rule(kBeginMinute), year),
            changeMoment(city.rule(kEndMonth), city.rule(kEndOrdinal), city.rule(kEndWeekday),
                         city.rule(kEndHour), city.rule(kEndMinute), year)};
}

int TZENDDST(const CityRecord& city, DayNumber utc, DayNumber& local) {
    const DayNumber standard = utc + offsetAsDayNumber(city.offset());
    local = standard;
    if (!city.observes()) return 0;
    const ChangeMoments changes = changeMoments(city, yearOf(standard));
    // The end is given in daylight-saving time; one hour earlier is the same moment in standard.
    if (!inPeriod(standard, changes, changes.end - kOneHour)) return 0;
    local = standard + kOneHour;
    return kDaylightTime;
}

int TZ_GET_ZULU(const CityRecord& city, DayNumber& utc, DayNumber local) {
    utc = local - offsetAsDayNumber(city.offset());
    if (!city.observes()) return 0;
    const ChangeMoments changes = changeMoments(city, yearOf(local));
    if (!inPeriod(local, changes, changes.end)) return 0;
    utc -= kOneHour;
    return kDaylightTime;
}

}  // namespace calendar
