// A daylight-saving rule in words, for the lines that say which rule governs the local clock
// (the screens, --changes and ZONE-FIX) when a rule could not be written, and how to choose one.
#pragma once

#include <string>

#include "calendar/rule_moments.h"

namespace cli {

// One change of a rule, its words from `first` (calendar::kBeginMonth or kEndMonth): "first
// Sunday of April 02:00"; a word out of range shows as its number.
std::string changeInWords(const calendar::DaylightRule& rule, int first);

// "first Sunday of April 02:00 to last Sunday of October 02:00", or "no daylight-saving time"
// for a rule whose two moments are one in the year.
std::string ruleInWords(const calendar::DaylightRule& rule, int year);

// "the default rule (first Sunday of April 02:00 to last Sunday of October 02:00)": the rule
// that governs where a folder has no localdst.db.
std::string defaultRuleNamed(int year);

// The steps that choose the local rule, for the end of such a line.
constexpr const char* kChoosingARule =
    "tlv --set-rule ZONE|CITY, or the rules screen (5 in the menu), chooses one";

}  // namespace cli
