// ZONE-FIX's command line and the names of its files. Freestanding.
#pragma once

#include "dos/decision.h"

namespace zonefix {

constexpr unsigned kPathCapacity = 128;
constexpr const char* kRulesFile = "LOCALDST.DB";
// The state ZONE-FIX keeps: which time the clock showed after its last run. A file of its
// own, so that nothing tlv writes (it rewrites localdst.db whole from what it read when the
// rules screen opened) can ever bring back an old state and move the clock twice.
constexpr const char* kStateFile = "ZONE-FIX.DAT";
constexpr unsigned kStateFileSize = 10;  // "Standard" or "Daylight", CR LF

struct Options {
    char directory[kPathCapacity] = {};  // empty: ZONE-FIX's own directory
    bool reportOnly = false;             // /P: say what a run would do, change nothing
    bool usage = false;                  // /?: the line of usage, nothing else
    bool tooLong = false;                // the directory did not fit
};

constexpr const char* kUsage =
    "Usage: ZONE-FIX [folder] [/P]  (/P: what a run would do; no change)";

// The DOS command tail (the bytes after the program's name, up to the CR): the first word is
// the installation directory; /P (or /p) anywhere asks for the report, /? for the usage.
Options parseOptions(const char* tail, unsigned length);

// Where the program's full name starts in its environment block: after the strings (each
// ended by a NUL, the list by one more), the count word (1), and then the name. An empty list
// is one NUL as DOS lays it out, two as DOSBox does (three NULs before the count's high byte).
// `byteAt` reads the block; `limit` bounds the search. `limit` when there is no name.
template <class ByteAt>
unsigned programNameOffset(ByteAt byteAt, unsigned limit) {
    unsigned end = 0;  // the NUL that ends the list
    if (byteAt(0) != 0) {
        while (byteAt(end) != 0 || byteAt(end + 1) != 0)
            if (++end >= limit) return limit;
        ++end;
    }
    if (byteAt(end + 1) == 0 && byteAt(end + 2) == 1 && byteAt(end + 3) == 0) ++end;
    return end + 3;
}

// directory + "\" + name into `path` (no second backslash after a root such as C:\). False
// when it does not fit.
bool joinPath(const char* directory, const char* name, char (&path)[kPathCapacity]);

// The directory part of a program's full name ("C:\TARNWELL\ZONE-FIX.COM" gives
// "C:\TARNWELL").
void directoryOf(const char* programName, char (&directory)[kPathCapacity]);

// The state file's contents, and the state read back from them (kUnknown for anything else:
// a damaged state).
const char* stateFileText(ClockState state);
ClockState stateFromFile(const uint8_t* bytes, unsigned size);

}  // namespace zonefix
