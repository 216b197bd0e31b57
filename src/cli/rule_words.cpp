/*
 * Turns a daylight-saving rule into message text, each function building on the one before it. The
 * year serves only to tell whether the rule has daylight time at all.
 */
#include "cli/rule_words.h"

#include <cstdio>

#include "editors/name_lists.h"

namespace cli {
namespace {

// For a name of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the result
// is empty.
std::string trimmed(std::string_view name) {
    return std::string(name.substr(0, name.find_last_not_of(' ') + 1));
}

}  // namespace

std::string changeInWords(const calendar::DaylightRule& rule, int first) {
    // Counted from `first`, the words are month, ordinal, weekday, hour and minute.
    const auto word = [&](int i) { return static_cast<int>(rule.words[first + i]); };
    const auto named = [](const auto& list, int v) {
        return v >= 1 && v <= static_cast<int>(list.size()) ? trimmed(editors::nameOf(list, v))
                                                            : std::to_string(v);
    };
    // Ordinals from 5 on all mean the last.
    std::string ordinal = named(editors::kOrdinalNames, word(1) >= 5 ? 5 : word(1));
    // The ordinal opens the phrase in lower case; one shown as a number, such as "0", is left as
    // it is.
    if (!ordinal.empty() && ordinal[0] >= 'A' && ordinal[0] <= 'Z')
        ordinal[0] = static_cast<char>(ordinal[0] - 'A' + 'a');
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d", word(3), word(4));
    return ordinal + " " + named(editors::kWeekdayNames, word(2)) + " of " +
           named(editors::kMonthNames, word(0)) + " " + time;
}

std::string ruleInWords(const calendar::DaylightRule& rule, int year) {
    if (calendar::noDaylightTime(calendar::changeMoments(rule, year)))
        return "no daylight-saving time";
    return changeInWords(rule, calendar::kBeginMonth) + " to " +
           changeInWords(rule, calendar::kEndMonth);
}

std::string defaultRuleNamed(int year) {
    return "the default rule (" + ruleInWords(calendar::kDefaultRule, year) + ")";
}

}  // namespace cli
