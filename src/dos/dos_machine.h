// The machine ZONE-FIX runs on, in DOS: INT 21h and the BIOS's INT 1Ah. Built for DOS only.
#pragma once

#include "dos/zone_fix.h"

namespace zonefix {

class DosMachine {
  public:
    FileRead readFile(const char* path, uint8_t* bytes, unsigned capacity, unsigned& size);
    bool writeFile(const char* path, const uint8_t* bytes, unsigned size);
    void getDate(calendar::DateRecord& date);
    void getTime(calendar::TimeRecord& time);
    bool setDate(const calendar::DateRecord& date);
    bool setTime(const calendar::TimeRecord& time);
    void setBiosTicks(uint32_t ticks);
    bool hasRealTimeClock();
    void setRealTimeClock(const Clock& clock);
    void print(const char* line);
    void programName(char (&name)[kPathCapacity]);
};

// The command tail DOS leaves in the program segment: its length and its bytes.
unsigned commandTailLength();
const char* commandTail();

// Text on standard output, as it stands.
void writeOut(const char* text, unsigned length);

}  // namespace zonefix
