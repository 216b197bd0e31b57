// The names the rule screens show for a rule's words, space-padded and indexed from 1. A word
// outside its list shows as blanks.
#pragma once

#include <array>
#include <string_view>

#include "calendar/names.h"

namespace editors {

// A rule's weekday word v (1 Sunday) names kWeekdayNames[v - 1], its month word m
// kMonthNames[m - 1].
using calendar::kMonthNames;
using calendar::kWeekdayNames;
static_assert(calendar::kRuleSunday == 1);
constexpr std::array<std::string_view, 5> kOrdinalNames = {"First ", "Second", "Third ", "Fourth",
                                                           "Last  "};

// The name of value v (1-based) in a list, or blanks of the list's width.
template <std::size_t N>
std::string_view nameOf(const std::array<std::string_view, N>& list, int v) {
    static constexpr std::string_view kBlanks = "         ";
    if (v < 1 || v > static_cast<int>(N)) return kBlanks.substr(0, list[0].size());
    return list[static_cast<std::size_t>(v - 1)];
}

// A value stepped by one through 1..count with wrap: back below 1 gives count, forward above
// count gives 1. A value already out of range (a file written by other means) steps by one
// like any other until it reaches a bound: back from 30 is 29, forward from 0 is 1.
inline int stepInRange(int value, int delta, int count) {
    const int next = value + delta;
    if (delta < 0 && next < 1) return count;
    if (delta > 0 && next > count) return 1;
    return next;
}

}  // namespace editors
