// KEYFEED's log, kept in memory between the moments DOS may write it: whole lines, each ended
// by CR LF. A line that does not fit is left out and counted. Freestanding.
#pragma once

#include <stdint.h>

namespace keyfeed {

class Log {
  public:
    static constexpr unsigned kCapacity = 2048;

    // Starts a line; end() closes it.
    Log& line();
    Log& add(const char* text);
    Log& addNumber(uint32_t value);
    Log& addHex(uint16_t value);  // four digits, as the key script writes keys
    // A moment in counts of the 8254 (1,193,182 a second), as microseconds.
    Log& addTime(uint64_t counts);
    void end();

    const char* text() const { return text_; }
    unsigned length() const { return length_; }
    bool empty() const { return length_ == 0; }
    // After the text was written: empty again, but for a note of the lines left out.
    void clear();

  private:
    Log& addDecimal(uint32_t value, int width = 1);
    void addChar(char c);

    char text_[kCapacity + 1] = {};
    unsigned length_ = 0;
    unsigned lineStart_ = 0;
    bool overflow_ = false;
    uint32_t lost_ = 0;
};

}  // namespace keyfeed
