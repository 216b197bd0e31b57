// A line of text built in a fixed buffer, for the DOS companion's messages. Freestanding.
#pragma once

#include "calendar/days.h"

namespace zonefix {

class TextLine {
  public:
    static constexpr unsigned kCapacity = 240;

    // Only the end needs a NUL: every addition moves it.
    TextLine() { text_[0] = '\0'; }

    TextLine& add(const char* text);
    TextLine& addChar(char c);
    // A number of at least `width` digits, zeros in front.
    TextLine& addNumber(long value, int width = 1);
    // A moment to the nearest minute as "2026-10-25 02:00", the form tlv --changes prints.
    TextLine& addMoment(calendar::DayNumber moment);

    const char* text() const { return text_; }
    unsigned length() const { return length_; }

  private:
    char text_[kCapacity + 1];
    unsigned length_ = 0;
};

}  // namespace zonefix
