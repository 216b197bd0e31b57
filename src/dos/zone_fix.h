// One run of ZONE-FIX over a machine: the DOS and BIOS services it needs, behind one small
// interface so that the host's tests can run it over a fake machine and check the order of
// its calls. Freestanding.
//
// A Machine provides:
//   FileRead readFile(const char* path, uint8_t* bytes, unsigned capacity, unsigned& size);
//   bool writeFile(const char* path, const uint8_t* bytes, unsigned size);
//   void getDate(calendar::DateRecord&);        INT 21h 2Ah
//   void getTime(calendar::TimeRecord&);        INT 21h 2Ch
//   bool setDate(const calendar::DateRecord&);  INT 21h 2Bh
//   bool setTime(const calendar::TimeRecord&);  INT 21h 2Dh
//   void setBiosTicks(uint32_t ticks);          INT 1Ah 01h, ticks since midnight
//   bool hasRealTimeClock();                    INT 1Ah 02h answers
//   void setRealTimeClock(const Clock&);        INT 1Ah 03h and 05h
//   void print(const char* line);               a line on standard output, CR LF added
//   void programName(char (&name)[kPathCapacity]);  the program's own full name
#pragma once

#include "dos/decision.h"
#include "dos/options.h"
#include "dos/rule_record.h"
#include "dos/text_line.h"
#include "rules/rules_layout.h"

namespace zonefix {

// kNoFile: the folder is there, the file is not; kNoFolder: not even the folder (or drive).
enum class FileRead : uint8_t { kRead, kNoFile, kNoFolder, kUnreadable };

// Every line ZONE-FIX prints fits a DOS screen's 80 columns without wrapping.
constexpr unsigned kLineWidth = 79;

// BIOS timer ticks since midnight of a time of day (0x1800B0 ticks a day).
uint32_t biosTicksOf(const calendar::TimeRecord& time);

// Whether a clock read back shows the wanted one (within a few seconds: it runs on).
bool clockShows(const Clock& read, const Clock& wanted);

const char* stateName(ClockState state);  // "standard" or "daylight"

// The two lines of the report (/P): the year's change moments, and what a run now would do
// (the decision for the clock now).
void reportLines(YearChanges& changes, ClockState last, const Decision& decision, TextLine& moments,
                 TextLine& verdict);

// The line a run prints after deciding.
TextLine resultLine(YearChanges& changes, const Decision& decision, ClockState last);

// "ZONE-FIX: " + before + the path + after, a path too long for the line cut at its start
// ("..." in front). Before and after leave room for a dozen characters of path.
TextLine pathLine(const char* before, const char* path, const char* after);

template <class Machine>
Clock readClock(Machine& machine) {
    Clock clock;
    machine.getDate(clock.date);
    machine.getTime(clock.time);
    // Read across midnight, the date may be the day before the time: read both again.
    calendar::DateRecord again;
    machine.getDate(again);
    if (again.day != clock.date.day) {
        clock.date = again;
        machine.getTime(clock.time);
    }
    calendar::rollPastMidnight(clock.date, clock.time);
    return clock;
}

// Sets the clock through DOS and makes sure it took. Some DOS clocks (DOSBox's) ignore the
// set-time call; the BIOS tick count they run on does take it. A machine with a real-time
// clock gets it set too, so the change outlives the next boot.
template <class Machine>
bool setClock(Machine& machine, const Clock& from, const Clock& to) {
    const bool newDate = from.date.day != to.date.day || from.date.month != to.date.month ||
                         from.date.year != to.date.year;
    if (newDate) machine.setDate(to.date);
    machine.setTime(to.time);
    if (!clockShows(readClock(machine), to)) {
        machine.setBiosTicks(biosTicksOf(to.time));
        if (newDate) machine.setDate(to.date);
        if (!clockShows(readClock(machine), to)) return false;
    }
    if (machine.hasRealTimeClock()) machine.setRealTimeClock(to);
    return true;
}

// The state of the last run: kUnknown before the first, and (said in a line) when the file
// is damaged, empty or unreadable, which then counts as no run yet.
template <class Machine>
ClockState readState(Machine& machine, const char* path) {
    uint8_t bytes[kStateFileSize];
    unsigned size = 0;
    const FileRead read = machine.readFile(path, bytes, sizeof bytes, size);
    if (read == FileRead::kNoFile || read == FileRead::kNoFolder) return ClockState::kUnknown;
    const ClockState state =
        read == FileRead::kRead ? stateFromFile(bytes, size) : ClockState::kUnknown;
    if (state == ClockState::kUnknown)
        machine.print("ZONE-FIX: ZONE-FIX.DAT is damaged or unreadable: taken as no run yet");
    return state;
}

template <class Machine>
bool writeState(Machine& machine, const char* path, ClockState state) {
    return machine.writeFile(path, reinterpret_cast<const uint8_t*>(stateFileText(state)),
                             kStateFileSize);
}

// The rule in the directory's LOCALDST.DB, the default rule where it has none (said in a
// line). False, the reason printed, when there is no rule to act on.
template <class Machine>
bool readRule(Machine& machine, const char* directory, const char* rulesPath,
              calendar::DaylightRule& rule) {
    uint8_t record[rules::layout::kRecordSize];
    unsigned size = 0;
    switch (machine.readFile(rulesPath, record, sizeof record, size)) {
        case FileRead::kNoFolder:
            // Most often a mistyped argument: the folder named is not there.
            machine.print(pathLine("no folder ", directory, "; clock left alone").text());
            return false;
        case FileRead::kNoFile:
            machine.print(
                pathLine("no LOCALDST.DB in ", directory, ": the default rule is used").text());
            rule = calendar::kDefaultRule;
            return true;
        case FileRead::kUnreadable:
            machine.print("ZONE-FIX: LOCALDST.DB cannot be read; clock left alone");
            return false;
        case FileRead::kRead:
            break;
    }
    const RuleRead read = ruleFromFile(record, size, rule);
    if (read == RuleRead::kRead) return true;
    TextLine line;
    line.add("ZONE-FIX: LOCALDST.DB damaged (").add(damageText(read));
    machine.print(line.add("); clock left alone").text());
    return false;
}

// The whole run; returns the exit status: 1 while daylight-saving time is in effect.
template <class Machine>
int run(Machine& machine, const char* tail, unsigned tailLength) {
    const Options options = parseOptions(tail, tailLength);
    if (options.usage) {
        machine.print(kUsage);
        return 0;
    }
    char ownDirectory[kPathCapacity] = {};
    if (options.directory[0] == '\0') {
        char program[kPathCapacity] = {};
        machine.programName(program);
        directoryOf(program, ownDirectory);
    }
    const char* directory = options.directory[0] != '\0' ? options.directory : ownDirectory;
    char rulesPath[kPathCapacity], statePath[kPathCapacity];
    if (options.tooLong || !joinPath(directory, kRulesFile, rulesPath) ||
        !joinPath(directory, kStateFile, statePath)) {
        machine.print("ZONE-FIX: folder name too long; clock left alone");
        return 0;
    }

    const ClockState last = readState(machine, statePath);
    calendar::DaylightRule rule;
    if (!readRule(machine, directory, rulesPath, rule)) return exitStatusOf(last);

    const Clock now = readClock(machine);
    YearChanges changes(rule, now.date.year);
    const Decision decision = decide(changes, now, last);
    if (options.reportOnly) {
        TextLine moments, verdict;
        reportLines(changes, last, decision, moments, verdict);
        machine.print(moments.text());
        machine.print(verdict.text());
        return decision.exitStatus;
    }
    // What the clock shows when it is left alone: the state decided where nothing was to move,
    // else the state it showed before.
    const int unmoved = decision.move == Move::kNone ? decision.exitStatus : exitStatusOf(last);
    // The state is recorded before the clock moves: a run cut short between the two then
    // leaves the clock unmoved rather than moved twice.
    if (decision.state != last && !writeState(machine, statePath, decision.state)) {
        machine.print(
            "ZONE-FIX: cannot write ZONE-FIX.DAT (disk full or read-only?); clock left alone");
        return unmoved;
    }
    if (decision.move != Move::kNone && !setClock(machine, now, decision.clock)) {
        if (last != ClockState::kUnknown) writeState(machine, statePath, last);
        machine.print("ZONE-FIX: the clock did not take the new time; left alone");
        return unmoved;
    }
    machine.print(resultLine(changes, decision, last).text());
    return decision.exitStatus;
}

}  // namespace zonefix
