/*
 * Reads the DOS command tail into Options, joins and splits paths, and turns the clock state into
 * its file text and back. Paths go into fixed buffers of kPathCapacity bytes, the closing NUL
 * included, so each length is checked or capped before the copy. directoryOf gives a folder in the
 * form joinPath takes, with a backslash at its end when it is a root.
 */
#include "dos/options.h"

namespace zonefix {
namespace {

bool blank(char c) {
    return c == ' ' || c == '\t';
}

unsigned lengthOf(const char* text) {
    unsigned n = 0;
    while (text[n]) ++n;
    return n;
}

// Whether the bytes begin with the text up to its CR.
bool startsWith(const uint8_t* bytes, unsigned size, const char* text) {
    unsigned n = 0;
    while (text[n] != '\r') ++n;
    // Checked before the loop, so that no byte past `size` is read.
    if (size < n) return false;
    for (unsigned i = 0; i < n; ++i)
        if (bytes[i] != static_cast<uint8_t>(text[i])) return false;
    return true;
}

}  // namespace

Options parseOptions(const char* tail, unsigned length) {
    Options options;
    unsigned i = 0;
    while (i < length && tail[i] != '\r') {
        if (blank(tail[i])) {
            ++i;
            continue;
        }
        const unsigned start = i;
        while (i < length && tail[i] != '\r' && !blank(tail[i])) ++i;
        const unsigned wordLength = i - start;
        // Setting bit 0x20 folds P (0x50) into p (0x70), so one comparison serves both cases.
        if (wordLength == 2 && tail[start] == '/' && (tail[start + 1] | 0x20) == 'p') {
            options.reportOnly = true;
        } else if (wordLength == 2 && tail[start] == '/' && tail[start + 1] == '?') {
            options.usage = true;
        } else if (options.directory[0] == '\0') {
            // A word of 127 characters still fits with its NUL. A longer one leaves the directory
            // empty, so a later word can still fill it, but tooLong stays set.
            if (wordLength >= kPathCapacity) {
                options.tooLong = true;
                continue;
            }
            for (unsigned k = 0; k < wordLength; ++k) options.directory[k] = tail[start + k];
            options.directory[wordLength] = '\0';
        }
    }
    return options;
}

bool joinPath(const char* directory, const char* name, char (&path)[kPathCapacity]) {
    const unsigned d = lengthOf(directory), n = lengthOf(name);
    // An empty directory gives the bare name, and "C:" gives "C:NAME", which DOS looks up in that
    // drive's current directory.
    const bool separator = d > 0 && directory[d - 1] != '\\' && directory[d - 1] != ':';
    // Tested before the first write, so a refusal leaves `path` untouched.
    if (d + (separator ? 1 : 0) + n >= kPathCapacity) return false;
    unsigned at = 0;
    for (unsigned i = 0; i < d; ++i) path[at++] = directory[i];
    if (separator) path[at++] = '\\';
    for (unsigned i = 0; i < n; ++i) path[at++] = name[i];
    path[at] = '\0';
    return true;
}

// "C:\DOS\X.COM" gives "C:\DOS", "C:\X.COM" keeps "C:\", and a name without backslash or colon
// gives an empty directory.
void directoryOf(const char* programName, char (&directory)[kPathCapacity]) {
    unsigned end = 0;  // just after the last backslash or colon
    for (unsigned i = 0; programName[i] && i < kPathCapacity - 1; ++i)
        if (programName[i] == '\\' || programName[i] == ':') end = i + 1;
    // Keep the backslash of a root ("C:\"), drop the one before a name.
    if (end > 1 && programName[end - 1] == '\\' && programName[end - 2] != ':') --end;
    for (unsigned i = 0; i < end; ++i) directory[i] = programName[i];
    directory[end] = '\0';
}

// kUnknown is written as standard, so it does not survive a round trip through the file.
const char* stateFileText(ClockState state) {
    return state == ClockState::kDaylight ? "Daylight\r\n" : "Standard\r\n";
}

// The comparison stops before the CR, so a file that lost its line end still counts. An empty file
// gives kUnknown.
ClockState stateFromFile(const uint8_t* bytes, unsigned size) {
    if (startsWith(bytes, size, stateFileText(ClockState::kDaylight))) return ClockState::kDaylight;
    if (startsWith(bytes, size, stateFileText(ClockState::kStandard))) return ClockState::kStandard;
    return ClockState::kUnknown;
}

}  // namespace zonefix
