// Day numbers: days from 1 January 1900 (day 1) with the time of day as a six-digit fraction,
// held as an integer count of millionths of a day. Module LOTUSDTE with GREGDATE.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace calendar {

using DayNumber = std::int64_t;  // millionths of a day
constexpr DayNumber kOneDay = 1'000'000;
constexpr DayNumber kOneHour = 41'667;  // 0.041667

struct DateRecord {
    std::int16_t year = 0;
    std::int16_t month = 0;
    std::int16_t day = 0;
};

struct TimeRecord {
    std::int16_t hours = 0;
    std::int16_t minutes = 0;
    std::int16_t seconds = 0;
    std::int16_t hundredths = 0;
};

// "MM/DD/YYYY  Weekday  ": 21 characters.
using DateText = std::array<char, 21>;

// Date and time to a day number. Days and months out of range carry as on a calendar (day 0 is
// the last day of the month before, month 13 January of the next year), hours beyond 0-23 or
// negative carry into the next or previous day. Returns 0.
int LOTUSDTE(const DateRecord& date, const TimeRecord& time, DayNumber& dayNumber);

// A day number back to date, time (by successive truncation) and the date text. Returns 0.
int GREGDATE(DateRecord& date, TimeRecord& time, DateText& text, DayNumber dayNumber);

// The weekday of a day number: 0 Saturday, 1 Sunday ... 6 Friday.
int weekdayOf(DayNumber dayNumber);

// Convenience forms of the two entries.
DayNumber dayNumberOf(int year, int month, int day, int hours = 0, int minutes = 0, int seconds = 0,
                      int hundredths = 0);
struct DateTime {
    DateRecord date;
    TimeRecord time;
    DateText text;
};
DateTime dateOf(DayNumber dayNumber);

// The 6-byte signed packed-decimal form of a day number: 11 digits, 6 after the point, the sign
// in the low half of the last byte (0xC plus, 0xD minus).
std::array<std::uint8_t, 6> toPacked(DayNumber dayNumber);
DayNumber fromPacked(const std::array<std::uint8_t, 6>& packed);

// Rounds num / den to the nearest integer, a half going up, for any signs.
std::int64_t roundedDivide(std::int64_t num, std::int64_t den);
std::int64_t floorDivide(std::int64_t num, std::int64_t den);

}  // namespace calendar
