/*
 * Reads a POSIX TZ string from left to right in one pass, without stepping back, and turns it into
 * offsets east of Greenwich and two changes. parsePosix fixes the order of the parts: standard
 * name and offset, daylight name and optional offset, then the two changes that changeRule reads.
 * One Reader carries the position through all these steps. The first step that refuses leaves its
 * reason in a string of parsePosix, which adds the text being read and hands both to the caller.
 */
#include "rules/posix_tz.h"

#include <cstdio>

namespace rules {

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

// A cursor over a TZ string. Numbers are read digit by digit and refused beyond `most` digits
// (leading zeros not counted, as the C library reads M3.02.0), so no value can overflow
// whatever the string holds. A refusal says the field it refuses in `why`.
class Reader {
  public:
    Reader(const std::string& text, std::string& why) : text_(text), why_(why) {}
    bool atEnd() const { return at_ == text_.size(); }
    bool take(char c) {
        if (atEnd() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool next(char c) const { return !atEnd() && text_[at_] == c; }
    bool nextIsDigit() const { return !atEnd() && isDigit(text_[at_]); }

    // Counts digits only from the first nonzero one: with `most` 2, "0302" is refused at its third
    // counted digit, while "03" gives 3 and "000" gives 0. `any` tells a zero from no digits at
    // all, which is refused.
    std::optional<int> number(int most) {
        int value = 0, digits = 0;
        bool any = false;
        while (nextIsDigit()) {
            any = true;
            const int digit = text_[at_++] - '0';
            if (value == 0 && digit == 0) continue;
            if (++digits > most) return std::nullopt;
            value = value * 10 + digit;
        }
        if (!any) return std::nullopt;
        return value;
    }

    // A number in a range, or nothing and the reason: "<what> outside <range><where>".
    std::optional<int> field(int most, Range range, const std::string& what,
                             const std::string& where) {
        const auto value = number(most);
        if (value && range.holds(*value)) return value;
        return fail(what + " outside " + std::to_string(range.lowest) + "-" +
                    std::to_string(range.highest) + where);
    }

    // An abbreviation: three letters or more, or <...> of letters, digits, + and -.
    bool name(const std::string& what) {
        // Only the form is checked; the abbreviation itself is not kept. fail returns an empty
        // optional, so the comma operator drops it and returns false.
        const std::size_t start = at_;
        if (take('<')) {
            while (!atEnd() && (isAlpha(text_[at_]) || isDigit(text_[at_]) || text_[at_] == '+' ||
                                text_[at_] == '-'))
                ++at_;
            if (!take('>')) return fail("a name of " + what + " without its closing >"), false;
            // The 2 stands for the brackets, both taken by now, so the unsigned difference cannot
            // wrap: "<+03>" moves the cursor by 5 and leaves 3.
            if (at_ - start - 2 < 3)
                return fail("a name of " + what + " shorter than three characters"), false;
            return true;
        }
        while (!atEnd() && isAlpha(text_[at_])) ++at_;
        if (at_ - start == 0) return fail("no name of " + what), false;
        if (at_ - start < 3)
            return fail("a name of " + what + " shorter than three letters"), false;
        return true;
    }

    // [+-]hh[:mm[:ss]], the hours at most `hours`: seconds, with the sign as written.
    std::optional<int> time(int hours, const std::string& what, const std::string& where = "") {
        // The sign covers the whole time, so it is applied last: "-3:30" adds up to 12600 and
        // returns -12600.
        int sign = 1;
        if (take('-'))
            sign = -1;
        else
            take('+');
        if (!nextIsDigit()) return fail(what + " without its hours" + where);
        const auto h = number(3);
        if (!h || *h > hours)
            return fail(what + " beyond " + std::to_string(hours) + " hours" + where);
        int seconds = *h * kHour;
        // Seconds are looked for only after minutes; the first missing colon ends the time, and
        // what follows is left to the caller.
        for (const auto& [unit, part] : {std::pair{kMinute, "minutes"}, std::pair{1, "seconds"}}) {
            if (!take(':')) break;
            const auto value = field(2, kSixty, part, " in " + what + where);
            if (!value) return std::nullopt;
            seconds += *value * unit;
        }
        return sign * seconds;
    }

    // Overwrites the reason, so a caller must stop reading at the first refusal. The nullopt
    // converts to whichever optional the caller returns.
    std::nullopt_t fail(const std::string& why) {
        why_ = why;
        return std::nullopt;
    }

  private:
    const std::string& text_;
    std::string& why_;
    std::size_t at_ = 0;
};

// One change: `which` is "the change to daylight time" or "the change back".
std::optional<ChangeRule> changeRule(Reader& in, const std::string& which) {
    ChangeRule rule;
    const std::string where = " for " + which;
    if (in.take('M')) {
        // Each step runs only if the one before gave a value, so the reason of the first refusal
        // survives, and a set weekday means that month and week are set too.
        const auto month = in.field(2, kMonths, "a month", where);
        const auto week = !month         ? std::nullopt
                          : in.take('.') ? in.field(1, kWeeks, "a week", where)
                                         : in.fail("no week after the month" + where);
        const auto weekday = !week          ? std::nullopt
                             : in.take('.') ? in.field(1, kWeekdays, "a weekday", where)
                                            : in.fail("no weekday after the week" + where);
        if (!weekday) return std::nullopt;
        rule.month = *month;
        rule.week = *week;
        rule.weekday = *weekday + calendar::kRuleSunday;  // POSIX counts from 0 Sunday
    } else if (in.take('J')) {
        const auto day = in.field(3, kJulianDays, "a Julian day", where);
        if (!day) return std::nullopt;
        rule.form = ChangeRule::Form::kJulian;
        rule.day = *day;
    } else if (in.nextIsDigit()) {
        const auto day = in.field(3, kDaysOfYear, "a day of the year", where);
        if (!day) return std::nullopt;
        rule.form = ChangeRule::Form::kDayOfYear;
        rule.day = *day;
    } else {
        return in.fail("a date that is none of Mm.w.d, Jn and n" + where);
    }
    // Without a time the rule keeps its initial 02:00; "/-1" gives -3600, an hour before the day
    // begins.
    if (in.take('/')) {
        const auto time = in.time(kLongestChangeHours, "a change time", where);
        if (!time) return std::nullopt;
        rule.seconds = *time;
    }
    return rule;
}

}  // namespace

DefaultChanges unitedStatesChanges() {
    ChangeRule toDaylight, toStandard;
    toDaylight.month = 3, toDaylight.week = 2, toDaylight.weekday = calendar::kRuleSunday;
    toStandard.month = 11, toStandard.week = 1, toStandard.weekday = calendar::kRuleSunday;
    return {toDaylight, toStandard};
}

std::optional<PosixZone> parsePosix(const std::string& tz, std::string& why,
                                    const std::optional<DefaultChanges>& defaults) {
    const std::string shown = "\"" + shownText(tz) + "\"";
    if (tz.size() > kLongestPosixTz) {
        why = "a TZ string longer than any rule " + shown;
        return std::nullopt;
    }
    std::string field;
    // Reads `field` when called, so the reason must be in it by then, put there by the reader or
    // by the code below.
    const auto refused = [&]() -> std::optional<PosixZone> {
        why = field + ": " + shown;
        return std::nullopt;
    };
    Reader in(tz, field);
    PosixZone zone;
    // The offset is tried only after a good name; otherwise its own refusal would replace the
    // name's.
    const auto standard = in.name("standard time")
                              ? in.time(kLongestOffsetHours, "the standard offset")
                              : std::nullopt;
    if (!standard) return refused();
    zone.standardSeconds = -*standard;  // POSIX counts west as positive
    // Standard time alone: the daylight offset and both changes stay empty, and `defaults` is not
    // used.
    if (in.atEnd()) return zone;
    if (!in.name("daylight time")) return refused();
    // One hour ahead unless an offset follows: "EST5EDT" gives -18000 and -14400.
    zone.daylightSeconds = zone.standardSeconds + kHour;
    if (!in.atEnd() && !in.next(',')) {
        const auto daylight = in.time(kLongestOffsetHours, "the daylight offset");
        if (!daylight) return refused();
        zone.daylightSeconds = -*daylight;
    }
    // Defaults serve only a string that ends here; a comma commits it to a rule of its own.
    if (in.atEnd() && defaults) {
        // Daylight time with no rule: the C library's default changes.
        zone.toDaylight = defaults->toDaylight;
        zone.toStandard = defaults->toStandard;
        return zone;
    }
    if (!in.take(',')) {
        field = in.atEnd() ? "daylight time without a rule" : "more after the daylight offset";
        return refused();
    }
    zone.toDaylight = changeRule(in, "the change to daylight time");
    if (!zone.toDaylight) return refused();
    if (!in.take(',')) {
        field =
            in.atEnd() ? "one change only, none back" : "more after the change to daylight time";
        return refused();
    }
    zone.toStandard = changeRule(in, "the change back");
    if (!zone.toStandard) return refused();
    // Text left over refuses the whole string, even after two good changes.
    if (!in.atEnd()) {
        field = "more after the rule";
        return refused();
    }
    return zone;
}

// `longest` counts bytes of the source, so escapes can make the result up to four times as long.
// The backslash is escaped as well, so one in the result always starts an escape.
std::string shownText(const std::string& text, std::size_t longest) {
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
        // Unsigned, so that a byte such as 0xE9 prints as \xE9 and is not sign-extended.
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

}  // namespace rules
