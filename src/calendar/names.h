// The names of the weekdays and the months, each blank-padded to nine characters (the width of
// "Wednesday" and "September"); their first three letters are the short forms.
#pragma once

#include <array>
#include <string_view>

#include "calendar/days.h"

namespace calendar {

constexpr std::size_t kShortNameWidth = 3;

// Indexed as the clock counts: 0 Sunday ... 6 Saturday.
constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Sunday   ", "Monday   ", "Tuesday  ", "Wednesday", "Thursday ", "Friday   ", "Saturday "};
// 0 January ... 11 December.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "January  ", "February ", "March    ", "April    ", "May      ", "June     ",
    "July     ", "August   ", "September", "October  ", "November ", "December "};

// The name of a weekday as the calendar counts it (weekdayOf).
constexpr std::string_view calendarWeekdayName(int calendarWeekday) {
    return kWeekdayNames[static_cast<std::size_t>(clockWeekdayOf(calendarWeekday))];
}

}  // namespace calendar
