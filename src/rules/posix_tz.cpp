#include "rules/posix_tz.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace rules {

namespace fs = std::filesystem;
using calendar::CityRecord;

std::string readFooter(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 2 || bytes.back() != '\n') return "";
    const auto start = bytes.rfind('\n', bytes.size() - 2);
    return start == std::string::npos ? "" : bytes.substr(start + 1, bytes.size() - start - 2);
}

namespace {

// [+-]hh[:mm[:ss]]
bool parseTime(const std::string& s, std::size_t& at, int& minutes) {
    int sign = 1;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) sign = s[at++] == '-' ? -1 : 1;
    if (at >= s.size() || !std::isdigit(static_cast<unsigned char>(s[at]))) return false;
    int parts[3] = {0, 0, 0};
    for (int p = 0; p < 3; ++p) {
        int value = 0;
        bool any = false;
        while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])))
            value = value * 10 + (s[at++] - '0'), any = true;
        if (!any) return false;
        parts[p] = value;
        if (at < s.size() && s[at] == ':' && p < 2)
            ++at;
        else
            break;
    }
    if (parts[2] != 0) return false;  // seconds cannot be kept
    minutes = sign * (parts[0] * 60 + parts[1]);
    return true;
}

bool skipName(const std::string& s, std::size_t& at) {
    if (at < s.size() && s[at] == '<') {
        at = s.find('>', at);
        if (at == std::string::npos) return false;
        ++at;
        return true;
    }
    const std::size_t start = at;
    while (at < s.size() && std::isalpha(static_cast<unsigned char>(s[at]))) ++at;
    return at - start >= 3;
}

std::optional<ChangeRule> parseRule(const std::string& s, std::size_t& at, std::string& why) {
    if (at >= s.size() || s[at] != 'M') {
        why = "a change rule by day of the year";
        return std::nullopt;
    }
    ChangeRule rule{};
    if (std::sscanf(s.c_str() + at, "M%d.%d.%d", &rule.month, &rule.week, &rule.weekday) != 3)
        return std::nullopt;
    rule.weekday += calendar::kRuleSunday;  // POSIX counts as the clock does, from 0 Sunday
    while (at < s.size() && s[at] != '/' && s[at] != ',') ++at;
    int minutes = 120;
    if (at < s.size() && s[at] == '/') {
        ++at;
        if (!parseTime(s, at, minutes)) {
            why = "a change time in seconds";
            return std::nullopt;
        }
    }
    // Hours beyond 0-23 stay as the footer gives them: the day-number arithmetic carries them.
    rule.hour = minutes >= 0 ? minutes / 60 : -((-minutes + 59) / 60);
    rule.minute = minutes - rule.hour * 60;
    return rule;
}

}  // namespace

std::optional<PosixZone> parsePosix(const std::string& tz, std::string& why) {
    PosixZone zone;
    std::size_t at = 0;
    int minutes = 0;
    if (!skipName(tz, at) || !parseTime(tz, at, minutes)) {
        why = "an offset in seconds or an unreadable footer \"" + tz + "\"";
        return std::nullopt;
    }
    zone.standardMinutes = -minutes;  // POSIX counts west as positive
    if (at == tz.size()) return zone;
    if (!skipName(tz, at)) {
        why = "an unreadable footer \"" + tz + "\"";
        return std::nullopt;
    }
    zone.daylightMinutes = zone.standardMinutes + 60;
    if (at < tz.size() && tz[at] != ',') {
        if (!parseTime(tz, at, minutes)) {
            why = "an unreadable footer \"" + tz + "\"";
            return std::nullopt;
        }
        zone.daylightMinutes = -minutes;
    }
    if (at >= tz.size() || tz[at] != ',') {
        why = "daylight time without a rule";
        return std::nullopt;
    }
    ++at;
    zone.toDaylight = parseRule(tz, at, why);
    if (!zone.toDaylight || at >= tz.size() || tz[at] != ',') return std::nullopt;
    ++at;
    zone.toStandard = parseRule(tz, at, why);
    if (!zone.toStandard) return std::nullopt;
    return zone;
}

namespace {

void setRule(CityRecord& record, const ChangeRule& begin, const ChangeRule& end) {
    const int words[10] = {begin.month, begin.week, begin.weekday, begin.hour, begin.minute,
                           end.month,   end.week,   end.weekday,   end.hour,   end.minute};
    for (int i = 0; i < 10; ++i) record.setRule(i, static_cast<std::int16_t>(words[i]));
}

// The hours the rule screens hold: two digits. (The day-number arithmetic carries any hour,
// but a screen that shows -1 as 99 would store 99 back.)
constexpr int kLowestHour = 0, kHighestHour = 99;
constexpr int kFirstCheckedYear = 2026, kLastCheckedYear = 2099;

bool sameMoments(int month, const ChangeRule& a, const ChangeRule& b) {
    for (int year = kFirstCheckedYear; year <= kLastCheckedYear; ++year)
        if (calendar::changeMoment(month, a.week, a.weekday, a.hour, a.minute, year) !=
            calendar::changeMoment(month, b.week, b.weekday, b.hour, b.minute, year))
            return false;
    return true;
}

// A change at an hour the screens cannot hold (Nuuk's -1:00 on the last Sunday of March) as
// the same moments in every year with an hour they can (71:00 on the fourth Thursday): tried
// ordinal by ordinal, weekday by weekday, whole days later or earlier.
std::optional<ChangeRule> inScreenHours(const ChangeRule& rule) {
    if (rule.hour >= kLowestHour && rule.hour <= kHighestHour) return rule;
    for (int week = 1; week <= 5; ++week)
        for (int weekday = 1; weekday <= 7; ++weekday)
            for (int hour = rule.hour % 24 + 24 * 5; hour >= kLowestHour - 24 * 5; hour -= 24) {
                if (hour < kLowestHour || hour > kHighestHour) continue;
                const ChangeRule candidate{rule.month, week, weekday, hour, rule.minute};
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
    return posix.daylightMinutes && *posix.daylightMinutes == posix.standardMinutes - 60;
}

std::optional<CityRecord> recordOf(const PosixZone& posix, std::string& why) {
    CityRecord record;
    int standard = posix.standardMinutes;
    const bool changes = posix.toDaylight && posix.toStandard;
    ChangeRule begin = changes ? *posix.toDaylight : ChangeRule{};
    ChangeRule end = changes ? *posix.toStandard : ChangeRule{};
    if (negativeDaylight(posix)) {
        // Negative daylight time (Europe/Dublin): written the usual way, standard time one hour
        // behind and daylight time in summer; the changes swap places with their clock times.
        standard -= 60;
        std::swap(begin, end);
    } else if (posix.daylightMinutes && *posix.daylightMinutes != standard + 60) {
        why = "daylight time of " + std::to_string(*posix.daylightMinutes - standard) + " minutes";
        return std::nullopt;
    }
    if (standard % 3 != 0) {
        why = "an offset that is not a whole hundredth of an hour";
        return std::nullopt;
    }
    const int hundredths = standard * 100 / 60;
    if (hundredths > 1300) {
        why = "an offset above +13.00, which the city screen cannot keep";
        return std::nullopt;
    }
    record.setOffset(static_cast<std::int16_t>(hundredths));
    if (changes) {
        const auto shownBegin = inScreenHours(begin), shownEnd = inScreenHours(end);
        if (!shownBegin || !shownEnd) {
            why = "a change at an hour the rule screens cannot hold in two digits";
            return std::nullopt;
        }
        setRule(record, *shownBegin, *shownEnd);
        record.setObserve('Y');
    } else {
        // A city without daylight time still has a rule (the record has room for one): the
        // program's own default, not one the city might be thought to follow.
        setDefaultRule(record);
        record.setObserve('N');
    }
    return record;
}

}  // namespace rules
