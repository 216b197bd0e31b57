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

enum class FileRead : uint8_t { kRead, kNoFile, kUnreadable };

// BIOS timer ticks since midnight of a time of day (0x1800B0 ticks a day).
uint32_t biosTicksOf(const calendar::TimeRecord& time);

// Whether a clock read back shows the wanted one (within a few seconds: it runs on).
bool clockShows(const Clock& read, const Clock& wanted);

const char* stateName(ClockState state);  // "standard time" or "daylight time"

// The two lines of the report (/P): the year's change moments, and what a run now would do
// (the decision for the clock now).
void reportLines(const calendar::DaylightRule& rule, const Clock& now, ClockState last,
                 const Decision& decision, TextLine& moments, TextLine& verdict);

// The line a run prints after deciding.
TextLine resultLine(const calendar::DaylightRule& rule, const Decision& decision,
                    ClockState last);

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

template <class Machine>
ClockState readState(Machine& machine, const char* path) {
    uint8_t bytes[kStateFileSize];
    unsigned size = 0;
    if (machine.readFile(path, bytes, sizeof bytes, size) != FileRead::kRead)
        return ClockState::kUnknown;
    return stateFromFile(bytes, size);
}

template <class Machine>
bool writeState(Machine& machine, const char* path, ClockState state) {
    return machine.writeFile(path, reinterpret_cast<const uint8_t*>(stateFileText(state)),
                             kStateFileSize);
}

// The whole run; returns the exit status: 1 while daylight-saving time is in effect.
template <class Machine>
int run(Machine& machine, const char* tail, unsigned tailLength) {
    const Options options = parseOptions(tail, tailLength);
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
        machine.print("ZONE-FIX: the directory name is too long; the clock is left alone");
        return 0;
    }

    const ClockState last = readState(machine, statePath);
    calendar::DaylightRule rule = calendar::kDefaultRule;
    uint8_t record[rules::layout::kRecordSize];
    unsigned size = 0;
    const FileRead read = machine.readFile(rulesPath, record, sizeof record, size);
    if (read == FileRead::kUnreadable) {
        machine.print("ZONE-FIX: LOCALDST.DB cannot be read; the clock is left alone");
        return exitStatusOf(last);
    }
    if (read == FileRead::kRead) {
        const RuleRead rule_read = ruleFromFile(record, size, rule);
        if (rule_read != RuleRead::kRead) {
            TextLine line;
            line.add("ZONE-FIX: LOCALDST.DB is damaged (").add(damageText(rule_read));
            machine.print(line.add("); the clock is left alone").text());
            return exitStatusOf(last);
        }
    }

    const Clock now = readClock(machine);
    const Decision decision = decide(rule, now, last);
    if (options.reportOnly) {
        TextLine moments, verdict;
        reportLines(rule, now, last, decision, moments, verdict);
        machine.print(moments.text());
        machine.print(verdict.text());
        return decision.exitStatus;
    }
    // The state is recorded before the clock moves: a run cut short between the two then
    // leaves the clock unmoved rather than moved twice.
    if (decision.state != last && !writeState(machine, statePath, decision.state)) {
        machine.print("ZONE-FIX: cannot write ZONE-FIX.DAT (disk full or write-protected?); "
                      "the clock is left alone");
        return exitStatusOf(last);
    }
    if (decision.move != Move::kNone && !setClock(machine, now, decision.clock)) {
        if (last != ClockState::kUnknown) writeState(machine, statePath, last);
        machine.print("ZONE-FIX: the clock did not take the new time; it is left alone");
        return exitStatusOf(last);
    }
    machine.print(resultLine(rule, decision, last).text());
    return decision.exitStatus;
}

}  // namespace zonefix
