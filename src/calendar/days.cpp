#include "calendar/days.h"

namespace calendar {
namespace {

// Whole days fit 32 bits (a day number's range is some 5.8 million years of them), and so do
// the fractions of a day: only the joining of the two, and their parting, needs 64 bits. The
// DOS build then has no 64-bit arithmetic but that (its division is slow there).
using Days = int32_t;

// Days in the year before month m (index m, 1-13); entry 13 is the length of the year.
constexpr int16_t kCommonYear[14] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int16_t kLeapYear[14] = {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

int32_t floorDivide32(int32_t num, int32_t den) {
    int32_t q = num / den;
    if ((num % den != 0) && ((num < 0) != (den < 0))) --q;
    return q;
}

// Year 0 stands for 1900; 1900 and 2100 count as leap years, as in the spreadsheets' calendar.
bool leap(int32_t yearNumber) {
    return (yearNumber & 3) == 0;
}
const int16_t* tableOf(int32_t yearNumber) {
    return leap(yearNumber) ? kLeapYear : kCommonYear;
}
// The whole day number of the day before 1 January of the year.
Days yearBase(int32_t yearNumber) {
    return 365 * yearNumber + floorDivide32(yearNumber + 3, 4);
}

}  // namespace

Days wholeDayOf(const DateRecord& date) {
    int32_t yearNumber = date.year > 1899 ? date.year - 1900 : date.year;
    // Months past December (or before January) move into the next (or previous) years; month
    // 13 is therefore January of the next year, as the year-length entry of the table gives.
    int32_t month = date.month;
    if (month < 1 || month > 13) {
        yearNumber += floorDivide32(month - 1, 12);
        month = month - 12 * floorDivide32(month - 1, 12);
    }
    return yearBase(yearNumber) + tableOf(yearNumber)[month] + date.day;
}

namespace {

// A time of day in millionths of a day, rounded; whole days beyond it carried into `days`.
// (Hundredths / 8,640,000 days is hundredths x 25 / 216 millionths.)
int32_t millionthsOf(const TimeRecord& time, Days& days) {
    int32_t minutes = static_cast<int32_t>(time.hours) * 60 + time.minutes;
    const int32_t carried = floorDivide32(minutes, 24 * 60);
    days += carried;
    minutes -= carried * 24 * 60;
    const int32_t hundredths = (minutes * 60 + time.seconds) * 100 + time.hundredths;
    return floorDivide32(50 * hundredths + 216, 432);
}

// A day number parted into whole days and the millionths left (0 to 999,999), as floor
// division parts it. By 32-bit steps, eight bits at a time, each remainder below a day times
// 256: the DOS build then needs no 64-bit division, which 16-bit code has no instruction for.
struct Parted {
    Days days;
    int32_t millionths;
};
Parted parted(DayNumber dayNumber) {
    const bool negative = dayNumber < 0;
    const uint64_t size =
        negative ? 0 - static_cast<uint64_t>(dayNumber) : static_cast<uint64_t>(dayNumber);
    constexpr uint32_t kDay = kOneDay;
    uint64_t whole = 0;
    uint32_t rest = 0;
    for (int shift = 56; shift >= 0; shift -= 8) {
        const uint32_t part = rest << 8 | static_cast<uint32_t>(size >> shift & 0xFF);
        whole = whole << 8 | part / kDay;
        rest = part % kDay;
    }
    if (!negative) return {static_cast<Days>(whole), static_cast<int32_t>(rest)};
    if (rest == 0) return {static_cast<Days>(0 - whole), 0};
    return {static_cast<Days>(0 - whole - 1), static_cast<int32_t>(kDay - rest)};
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

DayNumber dayNumberAt(Days wholeDay, const TimeRecord& time) {
    const int32_t fraction = millionthsOf(time, wholeDay);
    return static_cast<DayNumber>(wholeDay) * kOneDay + fraction;
}

DayNumber dayNumberFrom(const DateRecord& date, const TimeRecord& time) {
    return dayNumberAt(wholeDayOf(date), time);
}

int weekdayOfDay(Days wholeDay) {
    return static_cast<int>(wholeDay - 7 * floorDivide32(wholeDay, 7));
}

int weekdayOf(DayNumber dayNumber) {
    return weekdayOfDay(parted(dayNumber).days);
}

void splitDayNumber(DayNumber dayNumber, DateRecord& date, TimeRecord& time) {
    const auto [n, fraction] = parted(dayNumber);
    int32_t yearNumber = floorDivide32((n - 1) * 4, 1461);
    while (yearBase(yearNumber) >= n) --yearNumber;
    while (yearBase(yearNumber) + tableOf(yearNumber)[13] < n) ++yearNumber;
    const int16_t* table = tableOf(yearNumber);
    const Days base = yearBase(yearNumber);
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

    // Successive truncation, each step below 2^31: the fraction is under a million.
    int32_t x = fraction * 24;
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
    splitDayNumber(dayNumberFrom(date, {}) + static_cast<DayNumber>(days) * kOneDay, result,
                   midnight);
    return result;
}

int rollPastMidnight(DateRecord& date, TimeRecord& time) {
    if (time.hours < 24) return 0;
    const int days = time.hours / 24;
    time.hours = static_cast<int16_t>(time.hours % 24);
    date = datePlusDays(date, days);
    return days;
}

}  // namespace calendar
