// Day numbers: days from 1 January 1900 (day 1) with the time of day as a six-digit fraction,
// held as an integer count of millionths of a day. Module LOTUSDTE with GREGDATE.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "calendar/days.h"

namespace calendar {

// The years whose dates the day numbers keep right: the calendar counts every fourth year a
// leap year, as the spreadsheets' calendar does, which 1900 and 2100 are not.
constexpr int kFirstRightYear = 1901, kLastRightYear = 2099;

// "MM/DD/YYYY  Weekday  ": 21 characters.
using DateText = std::array<char, 21>;

// Date and time to a day number, as dayNumberFrom (days.h) makes it. Returns 0.
int LOTUSDTE(const DateRecord& date, const TimeRecord& time, DayNumber& dayNumber);

// A day number back to date, time (by successive truncation) and the date text. Returns 0.
int GREGDATE(DateRecord& date, TimeRecord& time, DateText& text, DayNumber dayNumber);

// Convenience forms of the two entries.
DayNumber dayNumberOf(int year, int month, int day, int hours = 0, int minutes = 0, int seconds = 0,
                      int hundredths = 0);
// A day number split as GREGDATE splits it: its date, its time of day and the date text.
struct MomentParts {
    DateRecord date;
    TimeRecord time;
    DateText text;
};
MomentParts dateOf(DayNumber dayNumber);

}  // namespace calendar
