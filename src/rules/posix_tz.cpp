#include "rules/posix_tz.h"

#include <cstdio>

namespace rules {

using rules::CityRecord;

namespace {

constexpr int kMinute = 60, kHour = 3600;
// POSIX's bounds: an offset within 24 hours; a change time within 167 hours either way (a
// change on a day the rule cannot name, written from the day before or after).
constexpr int kLongestOffsetHours = 24, kLongestChangeHours = 167;

struct Range {
    int lowest, highest;
    bool holds(int value) const { return value >= lowest && value <= highest; }
};
constexpr Range kMonths{1, 12}, kWeeks{1, 5}, kWeekdays{0, 6}, kJulianDays{1, 365},
    kDaysOfYear{0, 365}, kSixty{0, 59};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A cursor over a TZ string. Numbers are read digit by digit and refused beyond `most` digits,
// so no value can overflow whatever the string holds.
class Reader {
  public:
    explicit Reader(const std::string& text) : text_(text) {}
    bool atEnd() const { return at_ == text_.size(); }
    bool take(char c) {
        if (atEnd() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool next(char c) const { return !atEnd() && text_[at_] == c; }
    bool nextIsDigit() const { return !atEnd() && isDigit(text_[at_]); }

    std::optional<int> number(int most) {
        int value = 0, digits = 0;
        while (nextIsDigit()) {
            if (++digits > most) return std::nullopt;
            value = value * 10 + (text_[at_++] - '0');
        }
        if (digits == 0) return std::nullopt;
        return value;
    }

    // An abbreviation: three letters or more, or <...> of letters, digits, + and -.
    bool name() {
        const std::size_t start = at_;
        if (take('<')) {
            while (!atEnd() && (isAlpha(text_[at_]) || isDigit(text_[at_]) || text_[at_] == '+' ||
                                text_[at_] == '-'))
                ++at_;
            if (at_ - start - 1 < 3) return false;
            return take('>');
        }
        while (!atEnd() && isAlpha(text_[at_])) ++at_;
        return at_ - start >= 3;
    }

    // [+-]hh[:mm[:ss]], the hours at most `hours`: seconds, with the sign as written.
    std::optional<int> time(int hours) {
        int sign = 1;
        if (take('-'))
            sign = -1;
        else
            take('+');
        const auto h = number(3);
        if (!h || *h > hours) return std::nullopt;
        int seconds = *h * kHour;
        for (const int unit : {kMinute, 1}) {
            if (!take(':')) break;
            const auto part = number(2);
            if (!part || !kSixty.holds(*part)) return std::nullopt;
            seconds += *part * unit;
        }
        return sign * seconds;
    }

  private:
    const std::string& text_;
    std::size_t at_ = 0;
};

std::optional<ChangeRule> changeRule(Reader& in, std::string& why) {
    ChangeRule rule;
    auto fail = [&](const char* what) {
        why = what;
        return std::nullopt;
    };
    if (in.take('M')) {
        const auto month = in.number(2);
        if (!month || !kMonths.holds(*month)) return fail("a month outside 1-12");
        const auto week = in.take('.') ? in.number(1) : std::nullopt;
        if (!week || !kWeeks.holds(*week)) return fail("a week outside 1-5");
        const auto weekday = in.take('.') ? in.number(1) : std::nullopt;
        if (!weekday || !kWeekdays.holds(*weekday)) return fail("a weekday outside 0-6");
        rule.month = *month;
        rule.week = *week;
        rule.weekday = *weekday + calendar::kRuleSunday;  // POSIX counts from 0 Sunday
    } else if (in.take('J')) {
        const auto day = in.number(3);
        if (!day || !kJulianDays.holds(*day)) return fail("a Julian day outside 1-365");
        rule.form = ChangeRule::Form::kJulian;
        rule.day = *day;
    } else {
        const auto day = in.number(3);
        if (!day || !kDaysOfYear.holds(*day)) return fail("a day of the year outside 0-365");
        rule.form = ChangeRule::Form::kDayOfYear;
        rule.day = *day;
    }
    if (in.take('/')) {
        const auto time = in.time(kLongestChangeHours);
        if (!time) return fail("a change time beyond 167 hours or unreadable");
        rule.seconds = *time;
    }
    return rule;
}

}  // namespace

std::optional<PosixZone> parsePosix(const std::string& tz, std::string& why) {
    const std::string shown = "\"" + shownText(tz) + "\"";
    if (tz.size() > kLongestPosixTz) {
        why = "a TZ string longer than any rule " + shown;
        return std::nullopt;
    }
    Reader in(tz);
    PosixZone zone;
    const auto standard = in.name() ? in.time(kLongestOffsetHours) : std::nullopt;
    if (!standard) {
        why = "an unreadable TZ rule " + shown;
        return std::nullopt;
    }
    zone.standardSeconds = -*standard;  // POSIX counts west as positive
    if (in.atEnd()) return zone;
    if (!in.name()) {
        why = "an unreadable TZ rule " + shown;
        return std::nullopt;
    }
    zone.daylightSeconds = zone.standardSeconds + kHour;
    if (!in.atEnd() && !in.next(',')) {
        const auto daylight = in.time(kLongestOffsetHours);
        if (!daylight) {
            why = "an unreadable daylight offset in " + shown;
            return std::nullopt;
        }
        zone.daylightSeconds = -*daylight;
    }
    if (!in.take(',')) {
        why = "daylight time without a rule";
        return std::nullopt;
    }
    std::string which;
    zone.toDaylight = changeRule(in, which);
    if (zone.toDaylight && !in.take(',')) zone.toDaylight.reset(), which = "one change only";
    if (zone.toDaylight) zone.toStandard = changeRule(in, which);
    if (zone.toStandard && !in.atEnd()) zone.toStandard.reset(), which = "more after the rule";
    if (!zone.toStandard) {
        why = which + " in " + shown;
        return std::nullopt;
    }
    return zone;
}

std::string shownText(const std::string& text, std::size_t longest) {
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        }
    }
    if (text.size() > longest) shown += "...";
    return shown;
}

namespace {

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
