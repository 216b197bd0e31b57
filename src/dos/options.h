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
    bool tooLong = false;                // the directory did not fit
};

// The DOS command tail (the bytes after the program's name, up to the CR): the first word is
// the installation directory; /P (or /p) anywhere asks for the report.
Options parseOptions(const char* tail, unsigned length);

// directory + "\" + name into `path` (no second backslash after a root such as C:\). False
// when it does not fit.
bool joinPath(const char* directory, const char* name, char (&path)[kPathCapacity]);

// The directory part of a program's full name ("C:\TARNWELL\ZONE-FIX.COM" gives
// "C:\TARNWELL").
void directoryOf(const char* programName, char (&directory)[kPathCapacity]);

// The state file's contents, and the state read back from them (kUnknown for anything else).
const char* stateFileText(ClockState state);
ClockState stateFromFile(const uint8_t* bytes, unsigned size);

}  // namespace zonefix
