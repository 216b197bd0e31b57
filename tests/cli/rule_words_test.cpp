// The rule that governs, in the words of the lines that say so.
#include "cli/rule_words.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

TEST(RuleWords, RulesInWords) {
    struct Case {
        calendar::DaylightRule rule;
        const char* words;
    };
    const Case cases[] = {
        {calendar::kDefaultRule, "first Sunday of April 02:00 to last Sunday of October 02:00"},
        {{{3, 2, 1, 2, 0, 11, 1, 1, 2, 0}},
         "second Sunday of March 02:00 to first Sunday of November 02:00"},
        {{{10, 1, 1, 2, 0, 4, 1, 1, 3, 0}},
         "first Sunday of October 02:00 to first Sunday of April 03:00"},
        {{{3, 4, 5, 71, 0, 10, 5, 7, 23, 30}},
         "fourth Thursday of March 71:00 to last Saturday of October 23:30"},
        // Any ordinal from 5 on is the last; words out of range show as their numbers.
        {{{3, 9, 1, 2, 0, 13, 0, 8, 2, 0}}, "last Sunday of March 02:00 to 0 8 of 13 02:00"},
        {calendar::kNoDaylightRule, "no daylight-saving time"},
        {{{3, 5, 1, 2, 0, 3, 5, 1, 2, 0}}, "no daylight-saving time"},
    };
    for (const Case& c : cases) EXPECT_EQ(ruleInWords(c.rule, 2027), c.words);
    EXPECT_EQ(defaultRuleNamed(2027),
              "the default rule (first Sunday of April 02:00 to last Sunday of October 02:00)");
}

}  // namespace
}  // namespace cli
