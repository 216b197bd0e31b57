#include "calendar/day_number.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace calendar {
namespace {

// Days in the year before month m (index m, 1-13); entry 13 is the length of the year.
constexpr std::array<int, 14> kCommonYear = {0,   0,   31,  59,  90,  120, 151,
                                             181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 14> kLeapYear = {0,   0,   31,  60,  91,  121, 152,
                                           182, 213, 244, 274, 305, 335, 366};

constexpr std::string_view kWeekdayNames =
    "Saturday Sunday   Monday   Tuesday  WednesdayThursday Friday   ";

// Year 0 stands for 1900; 1900 and 2100 count as leap years, as in the spreadsheets' calendar.
bool leap(std::int64_t yearNumber) {
    return floorDivide(yearNumber, 4) * 4 == yearNumber;
}
const std::array<int, 14>& tableOf(std::int64_t yearNumber) {
    return leap(yearNumber) ? kLeapYear : kCommonYear;
}
// The whole day number of the day before 1 January of the year.
std::int64_t yearBase(std::int64_t yearNumber) {
    return 365 * yearNumber + floorDivide(yearNumber + 3, 4);
}

}  // namespace

std::int64_t floorDivide(std::int64_t num, std::int64_t den) {
    std::int64_t q = num / den;
    if ((num % den != 0) && ((num < 0) != (den < 0))) --q;
    return q;
}

std::int64_t roundedDivide(std::int64_t num, std::int64_t den) {
    return floorDivide(2 * num + den, 2 * den);
}

int LOTUSDTE(const DateRecord& date, const TimeRecord& time, DayNumber& dayNumber) {
    std::int64_t yearNumber = date.year > 1899 ? date.year - 1900 : date.year;
    // Months past December (or before January) move into the next (or previous) years; month
    // 13 is therefore January of the next year, as the year-length entry of the table gives.
    std::int64_t month = date.month;
    if (month < 1 || month > 13) {
        yearNumber += floorDivide(month - 1, 12);
        month = month - 12 * floorDivide(month - 1, 12);
    }
    const std::int64_t whole =
        yearBase(yearNumber) + tableOf(yearNumber)[static_cast<std::size_t>(month)] + date.day;
    const std::int64_t hundredths =
        ((static_cast<std::int64_t>(time.hours) * 60 + time.minutes) * 60 + time.seconds) * 100 +
        time.hundredths;
    dayNumber = whole * kOneDay + roundedDivide(hundredths * 1'000'000, 8'640'000);
    return 0;
}

int weekdayOf(DayNumber dayNumber) {
    const std::int64_t whole = floorDivide(dayNumber, kOneDay);
    return static_cast<int>(whole - 7 * floorDivide(whole, 7));
}

int GREGDATE(DateRecord& date, TimeRecord& time, DateText& text, DayNumber dayNumber) {
    const std::int64_t n = floorDivide(dayNumber, kOneDay);
    const std::int64_t fraction = dayNumber - n * kOneDay;
    std::int64_t yearNumber = floorDivide((n - 1) * 4, 1461);
    while (yearBase(yearNumber) >= n) --yearNumber;
    while (yearBase(yearNumber) + tableOf(yearNumber)[13] < n) ++yearNumber;
    const auto& table = tableOf(yearNumber);
    const std::int64_t base = yearBase(yearNumber);
    int month = 1;
    for (int m = 12; m >= 1; --m) {
        if (n > base + table[static_cast<std::size_t>(m)]) {
            month = m;
            break;
        }
    }
    date.year = static_cast<std::int16_t>(yearNumber + 1900);
    date.month = static_cast<std::int16_t>(month);
    date.day = static_cast<std::int16_t>(n - base - table[static_cast<std::size_t>(month)]);

    std::int64_t x = fraction * 24;
    time.hours = static_cast<std::int16_t>(x / 1'000'000);
    x = (x % 1'000'000) * 60;
    time.minutes = static_cast<std::int16_t>(x / 1'000'000);
    x = (x % 1'000'000) * 60;
    time.seconds = static_cast<std::int16_t>(x / 1'000'000);
    x = (x % 1'000'000) * 100;
    time.hundredths = static_cast<std::int16_t>(x / 1'000'000);

    char buffer[40];
    std::snprintf(
        buffer, sizeof buffer, "%02d/%02d/%04d  %.9s", date.month % 100, date.day % 100,
        date.year % 10000,
        kWeekdayNames.substr(static_cast<std::size_t>(weekdayOf(dayNumber)) * 9, 9).data());
    text.fill(' ');
    std::memcpy(text.data(), buffer, std::min(std::strlen(buffer), text.size()));
    return 0;
}

DayNumber dayNumberOf(int year, int month, int day, int hours, int minutes, int seconds,
                      int hundredths) {
    DayNumber n = 0;
    LOTUSDTE({static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
              static_cast<std::int16_t>(day)},
             {static_cast<std::int16_t>(hours), static_cast<std::int16_t>(minutes),
              static_cast<std::int16_t>(seconds), static_cast<std::int16_t>(hundredths)},
             n);
    return n;
}

DateTime dateOf(DayNumber dayNumber) {
    DateTime result;
    GREGDATE(result.date, result.time, result.text, dayNumber);
    return result;
}

std::array<std::uint8_t, 6> toPacked(DayNumber dayNumber) {
    std::array<std::uint8_t, 6> packed{};
    std::uint64_t magnitude = dayNumber < 0 ? static_cast<std::uint64_t>(-dayNumber)
                                            : static_cast<std::uint64_t>(dayNumber);
    packed[5] = dayNumber < 0 ? 0x0D : 0x0C;
    for (int nibble = 10; nibble >= 0; --nibble) {  // 11 digits, the last one beside the sign
        const auto digit = static_cast<std::uint8_t>(magnitude % 10);
        magnitude /= 10;
        packed[static_cast<std::size_t>(nibble / 2)] |=
            nibble % 2 == 0 ? static_cast<std::uint8_t>(digit << 4) : digit;
    }
    return packed;
}

DayNumber fromPacked(const std::array<std::uint8_t, 6>& packed) {
    DayNumber value = 0;
    for (int nibble = 0; nibble <= 10; ++nibble) {
        const std::uint8_t b = packed[static_cast<std::size_t>(nibble / 2)];
        const int digit = nibble % 2 == 0 ? b >> 4 : b & 0x0F;
        value = value * 10 + (digit > 9 ? 9 : digit);
    }
    const int sign = packed[5] & 0x0F;
    return (sign == 0x0D || sign == 0x0B) ? -value : value;
}

}  // namespace calendar
