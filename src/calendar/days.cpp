#include "calendar/days.h"

namespace calendar {
namespace {

// Days in the year before month m (index m, 1-13); entry 13 is the length of the year.
constexpr int kCommonYear[14] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kLeapYear[14] = {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// Year 0 stands for 1900; 1900 and 2100 count as leap years, as in the spreadsheets' calendar.
bool leap(int64_t yearNumber) {
    return floorDivide(yearNumber, 4) * 4 == yearNumber;
}
const int* tableOf(int64_t yearNumber) {
    return leap(yearNumber) ? kLeapYear : kCommonYear;
}
// The whole day number of the day before 1 January of the year.
int64_t yearBase(int64_t yearNumber) {
    return 365 * yearNumber + floorDivide(yearNumber + 3, 4);
}

}  // namespace

int64_t floorDivide(int64_t num, int64_t den) {
    int64_t q = num / den;
    if ((num % den != 0) && ((num < 0) != (den < 0))) --q;
    return q;
}

int64_t roundedDivide(int64_t num, int64_t den) {
    return floorDivide(2 * num + den, 2 * den);
}

DayNumber dayNumberFrom(const DateRecord& date, const TimeRecord& time) {
    int64_t yearNumber = date.year > 1899 ? date.year - 1900 : date.year;
    // Months past December (or before January) move into the next (or previous) years; month
    // 13 is therefore January of the next year, as the year-length entry of the table gives.
    int64_t month = date.month;
    if (month < 1 || month > 13) {
        yearNumber += floorDivide(month - 1, 12);
        month = month - 12 * floorDivide(month - 1, 12);
    }
    const int64_t whole = yearBase(yearNumber) + tableOf(yearNumber)[month] + date.day;
    const int64_t hundredths =
        ((static_cast<int64_t>(time.hours) * 60 + time.minutes) * 60 + time.seconds) * 100 +
        time.hundredths;
    return whole * kOneDay + roundedDivide(hundredths * 1'000'000, 8'640'000);
}

int weekdayOf(DayNumber dayNumber) {
    const int64_t whole = floorDivide(dayNumber, kOneDay);
    return static_cast<int>(whole - 7 * floorDivide(whole, 7));
}

void splitDayNumber(DayNumber dayNumber, DateRecord& date, TimeRecord& time) {
    const int64_t n = floorDivide(dayNumber, kOneDay);
    const int64_t fraction = dayNumber - n * kOneDay;
    int64_t yearNumber = floorDivide((n - 1) * 4, 1461);
    while (yearBase(yearNumber) >= n) --yearNumber;
    while (yearBase(yearNumber) + tableOf(yearNumber)[13] < n) ++yearNumber;
    const int* table = tableOf(yearNumber);
    const int64_t base = yearBase(yearNumber);
    int month = 1;
    for (int m = 12; m >= 1; --m) {
        if (n > base + table[m]) {
            month = m;
            break;
        }
    }
    date.year = static_cast<int16_t>(yearNumber + 1900);
    date.month = static_cast<int16_t>(month);
    date.day = static_cast<int16_t>(n - base - table[month]);

    int64_t x = fraction * 24;
    time.hours = static_cast<int16_t>(x / 1'000'000);
    x = (x % 1'000'000) * 60;
    time.minutes = static_cast<int16_t>(x / 1'000'000);
    x = (x % 1'000'000) * 60;
    time.seconds = static_cast<int16_t>(x / 1'000'000);
    x = (x % 1'000'000) * 100;
    time.hundredths = static_cast<int16_t>(x / 1'000'000);
}

DateRecord datePlusDays(const DateRecord& date, int days) {
    DateRecord result;
    TimeRecord midnight;
    splitDayNumber(dayNumberFrom(date, {}) + days * kOneDay, result, midnight);
    return result;
}

}  // namespace calendar
