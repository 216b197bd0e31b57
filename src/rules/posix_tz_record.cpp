#include "rules/posix_tz.h"

namespace rules {

using rules::CityRecord;

namespace {

constexpr int kMinute = 60, kHour = 3600;

// A change as the rule words hold it: month, ordinal, weekday, hour, minute.
struct WordedChange {
    int month, week, weekday, hour, minute;
};

void setRule(CityRecord& record, const WordedChange& begin, const WordedChange& end) {
    const int words[10] = {begin.month, begin.week, begin.weekday, begin.hour, begin.minute,
                           end.month,   end.week,   end.weekday,   end.hour,   end.minute};
    for (int i = 0; i < 10; ++i) record.setRule(i, static_cast<std::int16_t>(words[i]));
}

// The rule words of a change, or the reason they cannot hold it. Hours beyond 0-23 stay as the
// footer gives them (the day-number arithmetic carries them) and are brought into the screens'
// two digits below.
std::optional<WordedChange> wordedChange(const ChangeRule& rule, std::string& why) {
    if (rule.form != ChangeRule::Form::kMonthWeekDay) {
        why = "a change rule by day of the year";
        return std::nullopt;
    }
    if (rule.seconds % kMinute != 0) {
        why = "a change time in seconds";
        return std::nullopt;
    }
    const int minutes = rule.seconds / kMinute;
    const int hour = minutes >= 0 ? minutes / 60 : -((-minutes + 59) / 60);
    return WordedChange{rule.month, rule.week, rule.weekday, hour, minutes - hour * 60};
}

// The hours the rule screens hold: two digits. (The day-number arithmetic carries any hour,
// but a screen that shows -1 as 99 would store 99 back.)
constexpr int kLowestHour = 0, kHighestHour = 99;
constexpr int kFirstCheckedYear = 2026, kLastCheckedYear = 2099;

bool sameMoments(int month, const WordedChange& a, const WordedChange& b) {
    for (int year = kFirstCheckedYear; year <= kLastCheckedYear; ++year)
        if (calendar::changeMoment(month, a.week, a.weekday, a.hour, a.minute, year) !=
            calendar::changeMoment(month, b.week, b.weekday, b.hour, b.minute, year))
            return false;
    return true;
}

// A change at an hour the screens cannot hold (Nuuk's -1:00 on the last Sunday of March) as
// the same moments in every year with an hour they can (71:00 on the fourth Thursday): tried
// ordinal by ordinal, weekday by weekday, whole days later or earlier.
std::optional<WordedChange> inScreenHours(const WordedChange& rule) {
    if (rule.hour >= kLowestHour && rule.hour <= kHighestHour) return rule;
    for (int week = 1; week <= 5; ++week)
        for (int weekday = 1; weekday <= 7; ++weekday)
            for (int hour = rule.hour % 24 + 24 * 5; hour >= kLowestHour - 24 * 5; hour -= 24) {
                if (hour < kLowestHour || hour > kHighestHour) continue;
                const WordedChange candidate{rule.month, week, weekday, hour, rule.minute};
                if (sameMoments(rule.month, rule, candidate)) return candidate;
            }
    return std::nullopt;
}

}  // namespace

void setDefaultRule(CityRecord& record) {
    for (int i = 0; i < calendar::kRuleWords; ++i)
        record.setRule(i, calendar::kDefaultRule.words[i]);
}

bool negativeDaylight(const PosixZone& posix) {
    return posix.daylightSeconds && *posix.daylightSeconds == posix.standardSeconds - kHour;
}

namespace {

// A zone's changes as rule words the screens can show (none for a zone without daylight time)
// and its standard offset in minutes, as a record keeps them: negative daylight time turned
// round. Nothing and the reason where the rule words cannot say the zone's changes.
struct WordedZone {
    int standardMinutes = 0;
    std::optional<WordedChange> begin, end;
};

std::optional<WordedZone> wordedZone(const PosixZone& posix, std::string& why) {
    WordedZone zone;
    zone.standardMinutes = posix.standardSeconds / kMinute;
    if (!posix.toDaylight || !posix.toStandard) return zone;
    zone.begin = wordedChange(*posix.toDaylight, why);
    zone.end = zone.begin ? wordedChange(*posix.toStandard, why) : std::nullopt;
    if (!zone.end) return std::nullopt;
    if (negativeDaylight(posix)) {
        // Negative daylight time (Europe/Dublin): written the usual way, standard time one hour
        // behind and daylight time in summer; the changes swap places with their clock times.
        zone.standardMinutes -= 60;
        std::swap(zone.begin, zone.end);
    } else if (posix.daylightSeconds && *posix.daylightSeconds != posix.standardSeconds + kHour) {
        why = "daylight time of " +
              std::to_string((*posix.daylightSeconds - posix.standardSeconds) / kMinute) +
              " minutes";
        return std::nullopt;
    }
    zone.begin = inScreenHours(*zone.begin);
    zone.end = zone.begin ? inScreenHours(*zone.end) : std::nullopt;
    if (!zone.end) {
        why = "a change at an hour the rule screens cannot hold in two digits";
        return std::nullopt;
    }
    return zone;
}

}  // namespace

std::optional<CityRecord> recordOf(const PosixZone& posix, std::string& why) {
    CityRecord record;
    if (posix.standardSeconds % kMinute != 0 ||
        (posix.daylightSeconds && *posix.daylightSeconds % kMinute != 0)) {
        why = "an offset in seconds";
        return std::nullopt;
    }
    const auto zone = wordedZone(posix, why);
    if (!zone) return std::nullopt;
    if (zone->standardMinutes % 3 != 0) {
        why = "an offset that is not a whole hundredth of an hour";
        return std::nullopt;
    }
    const int hundredths = zone->standardMinutes * 100 / 60;
    if (hundredths > 1300) {
        why = "an offset above +13.00, which the city screen cannot keep";
        return std::nullopt;
    }
    record.setOffset(static_cast<std::int16_t>(hundredths));
    if (zone->begin) {
        setRule(record, *zone->begin, *zone->end);
        record.setObserve('Y');
    } else {
        // A city without daylight time still has a rule (the record has room for one): the
        // program's own default, not one the city might be thought to follow.
        setDefaultRule(record);
        record.setObserve('N');
    }
    return record;
}

std::optional<calendar::DaylightRule> localRuleOf(const PosixZone& posix, std::string& why) {
    const auto zone = wordedZone(posix, why);
    if (!zone) return std::nullopt;
    if (!zone->begin) return calendar::kNoDaylightRule;
    CityRecord record;
    setRule(record, *zone->begin, *zone->end);
    return record.daylightRule();
}

}  // namespace rules
