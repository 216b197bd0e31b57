#include "rules/tzdata/zone_clock.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace rules {
namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kHour = 3600;

// Days from 1970-01-01 of a civil date, and back (the proleptic Gregorian calendar).
constexpr std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    // January and February count as the end of the year before, which puts 29 February last, where
    // it shifts no other month. For 2000-03-01 the era is 5 and the day of the era 0, so the
    // result is 5 * 146'097 - 719'468 = 11'017.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // (153 * m + 2) / 5 gives the days before month m counted from March: 0 for March, 31 for
    // April, 61 for May.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

constexpr std::int64_t yearOfDays(std::int64_t days) {
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const std::int64_t dayOfEra = days - era * 146'097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    // Shifted months 10 and 11 are January and February, which belong to the next civil year. Day
    // 0 gives year 369 of era 4 and month 10, so 1600 + 369 + 1 = 1970.
    return yearOfEra + era * 400 + (shiftedMonth >= 10 ? 1 : 0);
}

constexpr bool isLeap(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int daysInMonth(std::int64_t year, int month) {
    constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// The day (from 1970) on which a change falls in a year.
std::int64_t changeDay(const ChangeRule& rule, std::int64_t year) {
    const std::int64_t january1 = daysFromCivil(year, 1, 1);
    switch (rule.form) {
        case ChangeRule::Form::kJulian:
            // 29 February is never counted: from 1 March on, a leap year is a day further.
            return january1 + rule.day - 1 + (isLeap(year) && rule.day >= 60 ? 1 : 0);
        case ChangeRule::Form::kDayOfYear:
            // Counted from 0 with 29 February included: day 59 is 29 February in a leap year and 1
            // March otherwise.
            return january1 + rule.day;
        case ChangeRule::Form::kMonthWeekDay:
            break;
    }
    const std::int64_t first = daysFromCivil(year, rule.month, 1);
    // 1970-01-01 was a Thursday (4, counting from 0 Sunday).
    const int firstWeekday = static_cast<int>(((first % 7) + 7 + 4) % 7);
    const int wanted = rule.weekday - 1;
    // The first wanted weekday, then whole weeks on; week 5 means the last, so a day past the
    // month's end steps back. For the last Sunday of October 2024, the 1st is a Tuesday: 5 + 28 =
    // 33 is beyond the month and becomes 26, the 27th.
    std::int64_t day = first + (wanted - firstWeekday + 7) % 7 + 7 * (rule.week - 1);
    while (day - first >= daysInMonth(year, rule.month)) day -= 7;
    return day;
}

constexpr std::int64_t floorDivide(std::int64_t a, std::int64_t b) {
    // For a positive b. Plain division would take -1 second to day 0 and so put the end of 1969 in
    // 1970; this gives -1.
    return a / b - (a % b < 0 ? 1 : 0);
}

}  // namespace

LocalTime posixLocalTime(const PosixZone& zone, std::int64_t utc) {
    const LocalTime standard{zone.standardSeconds, false};
    if (!zone.daylightSeconds || !zone.toDaylight || !zone.toStandard) return standard;
    const LocalTime daylight{*zone.daylightSeconds, true};
    // Each year's two changes (of its standard clock), in UTC.
    const auto toDaylight = [&](std::int64_t year) {
        return changeDay(*zone.toDaylight, year) * kSecondsPerDay + zone.toDaylight->seconds -
               zone.standardSeconds;
    };
    const auto toStandard = [&](std::int64_t year) {
        return changeDay(*zone.toStandard, year) * kSecondsPerDay + zone.toStandard->seconds -
               *zone.daylightSeconds;
    };
    const std::int64_t year = yearOfDays(floorDivide(utc + zone.standardSeconds, kSecondsPerDay));
    // A change back a whole year after the change to daylight time ("0/0,J365/25"): daylight
    // time all year.
    if (toStandard(year) - toDaylight(year) >= (isLeap(year) ? 366 : 365) * kSecondsPerDay)
        return daylight;
    // The last change up to the moment decides, whichever year's it is: a change of the year
    // before can fall in the first hours of this one (the change back of "0,365" at 02:00 of
    // 1 January), one of the year after in its last hours. At one moment a year's change back
    // comes after its change to daylight time (the two equal: never), and the later year's
    // after the earlier's.
    bool inDaylight = false;
    std::int64_t latest = std::numeric_limits<std::int64_t>::min();
    for (std::int64_t y = year - 1; y <= year + 1; ++y)
        for (const auto& [at, toDaylightTime] :
             {std::pair{toDaylight(y), true}, std::pair{toStandard(y), false}})
            if (at <= utc && at >= latest) {
                latest = at;
                inDaylight = toDaylightTime;
            }
    return inDaylight ? daylight : standard;
}

ZoneClock::ZoneClock(TzFile file, std::optional<PosixZone> footer)
    : file_(std::move(file)), rule_(footer) {}

// The flag marks a clock with no file data: file_ has no types here, so at must test it before
// touching them.
ZoneClock::ZoneClock(PosixZone posix) : rule_(posix), fileOnly_(true) {}

LocalTime ZoneClock::at(std::int64_t utc) const {
    if (fileOnly_) return posixLocalTime(*rule_, utc);
    const auto& times = file_.transitions;
    // Finds the first transition later than utc, so a moment exactly on a transition already has
    // the new type. Past the last transition without a rule, that transition's type goes on
    // holding.
    const auto after =
        std::upper_bound(times.begin(), times.end(), utc,
                         [](std::int64_t t, const Transition& x) { return t < x.at; });
    if (after == times.end() && rule_ && (!times.empty() || file_.version >= 2))
        return posixLocalTime(*rule_, utc);
    // Before the first transition the first type holds (RFC 8536).
    const TimeType& type = file_.types[after == times.begin() ? 0 : (after - 1)->type];
    return {type.utcOffset, type.daylight};
}

std::vector<std::int64_t> ZoneClock::changePoints(std::int64_t from, std::int64_t to) const {
    std::vector<std::int64_t> points;
    for (const Transition& t : file_.transitions)
        if (t.at >= from && t.at <= to) points.push_back(t.at);
    if (rule_) {
        const PosixZone& zone = *rule_;
        // A year more on each side, since the local year can differ from the UTC one at the edges.
        // Rule points may therefore lie outside the range asked for, or among the listed
        // transitions.
        const std::int64_t first = yearOfDays(floorDivide(from, kSecondsPerDay)) - 1,
                           last = yearOfDays(floorDivide(to, kSecondsPerDay)) + 1;
        for (std::int64_t year = first; year <= last; ++year) {
            // posixLocalTime switches to another year's pair of changes at this moment, so the
            // answer can change here too.
            points.push_back(daysFromCivil(year, 1, 1) * kSecondsPerDay - zone.standardSeconds);
            if (!zone.daylightSeconds || !zone.toDaylight || !zone.toStandard) continue;
            points.push_back(changeDay(*zone.toDaylight, year) * kSecondsPerDay +
                             zone.toDaylight->seconds - zone.standardSeconds);
            points.push_back(changeDay(*zone.toStandard, year) * kSecondsPerDay +
                             zone.toStandard->seconds - *zone.daylightSeconds);
        }
    }
    std::sort(points.begin(), points.end());
    return points;
}

std::vector<std::int64_t> ZoneClock::changes(std::int64_t from, std::int64_t to) const {
    std::vector<std::int64_t> found;
    for (std::int64_t t = from; t < to; t += kHour) {
        const std::int64_t end = std::min(t + kHour, to);
        // Only offsets are compared: a change of the daylight flag alone is not reported.
        if (at(t).utcOffset == at(end).utcOffset) continue;
        std::int64_t low = t, high = end;  // the offset at low differs from that at high
        // Halves the hour until low and high are neighbours, in at most 12 rounds; high is then
        // the first second with the new offset.
        while (high - low > 1) {
            const std::int64_t middle = low + (high - low) / 2;
            (at(middle).utcOffset == at(low).utcOffset ? low : high) = middle;
        }
        found.push_back(high);
    }
    return found;
}

}  // namespace rules
