/*
 * Appends text, numbers and moments to one line. Every character passes through addChar, which
 * drops what exceeds kCapacity and keeps the NUL in place, so a line that is too long is cut
 * short.
 */
#include "dos/text_line.h"

namespace zonefix {

TextLine& TextLine::addChar(char c) {
    if (length_ < kCapacity) {
        text_[length_++] = c;
        text_[length_] = '\0';
    }
    return *this;
}

TextLine& TextLine::add(const char* text) {
    while (*text) addChar(*text++);
    return *this;
}

// Digits come out lowest first and are added in reverse. The sign is not counted in `width`: -7
// with width 2 gives "-07".
TextLine& TextLine::addNumber(long value, int width) {
    if (value < 0) {
        addChar('-');
        value = -value;
    }
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && count < 12);
    while (count < width--) addChar('0');
    while (count > 0) addChar(digits[--count]);
    return *this;
}

TextLine& TextLine::addMoment(calendar::DayNumber moment) {
    calendar::DateRecord date;
    calendar::TimeRecord time;
    // Seconds are not printed, so half a minute is added first: a moment just under 02:00 then
    // shows as 02:00, not 01:59.
    calendar::splitDayNumber(moment + calendar::kHalfMinute, date, time);
    addNumber(date.year, 4).addChar('-').addNumber(date.month, 2).addChar('-');
    addNumber(date.day, 2).addChar(' ').addNumber(time.hours, 2).addChar(':');
    return addNumber(time.minutes, 2);
}

}  // namespace zonefix
