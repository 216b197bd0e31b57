// One run of ZONE-FIX over a fake DOS machine: the files it reads and writes, the order of
// its DOS and BIOS calls, what it prints and its exit status.
#include "dos/zone_fix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dos/clock_text.h"
#include "rules/rules_file.h"

namespace zonefix {
namespace {

using testing::clockOf;
using testing::textOf;

// A DOS machine in memory. Its clock stands still between calls; ignoringSetTime is DOSBox,
// whose set-time call does nothing while its BIOS tick count takes.
struct FakeMachine {
    // Contents by full path. Tests fill it before a run and read it afterwards.
    std::map<std::string, std::vector<uint8_t>> files;
    // The folders there are (with or without files); a file elsewhere is in no folder.
    std::set<std::string> folders = {"C:", "C:\\TARNWELL", "C:\\TZ", "D:\\UTILS\\TZ"};
    std::string unreadable;  // a file that exists but cannot be opened
    // Makes writeFile fail, though the attempt still appears in calls.
    bool writeProtected = false;
    bool ignoringSetTime = false;
    bool realTimeClock = true;
    Clock clock = clockOf("2026-07-01 12:00:00");
    std::string program = "C:\\TARNWELL\\ZONE-FIX.COM";
    // What the program asked for, in order, with the refused and failed attempts. Reading the date
    // and time, asking for the real-time clock or the program's name, and printing leave no entry
    // here.
    std::vector<std::string> calls;
    std::vector<std::string> printed;

    // Size is set only when the file is read, and is cut to the capacity without a sign that the
    // file was longer.
    FileRead readFile(const char* path, uint8_t* bytes, unsigned capacity, unsigned& size) {
        calls.push_back(std::string("read ") + path);
        // Comes before the lookup, so a file that is in the map can still be refused.
        if (path == unreadable) return FileRead::kUnreadable;
        const auto file = files.find(path);
        // A missing file in a known folder leads to the default rule, while a missing folder stops
        // the run, so the two need different answers.
        if (file == files.end()) return inAFolder(path) ? FileRead::kNoFile : FileRead::kNoFolder;
        size = std::min<unsigned>(capacity, static_cast<unsigned>(file->second.size()));
        std::copy_n(file->second.begin(), size, bytes);
        return FileRead::kRead;
    }
    bool writeFile(const char* path, const uint8_t* bytes, unsigned size) {
        // Eight characters are enough to tell "Standard" from "Daylight" and leave the CR LF out
        // of the expected lists.
        calls.push_back(std::string("write ") + path + " " +
                        std::string(bytes, bytes + size).substr(0, 8));
        if (writeProtected || !inAFolder(path)) return false;
        // Replaces the whole contents, as a newly created file would.
        files[path].assign(bytes, bytes + size);
        return true;
    }
    void getDate(calendar::DateRecord& date) { date = clock.date; }
    void getTime(calendar::TimeRecord& time) { time = clock.time; }
    bool setDate(const calendar::DateRecord& date) {
        // textOf wants a whole clock, so an empty time is added and cut off again: the date is the
        // first ten characters.
        calls.push_back("set date " + textOf({date, {}}).substr(0, 10));
        clock.date = date;
        return true;
    }
    bool setTime(const calendar::TimeRecord& time) {
        // The time starts at character 11, after the ten of the date and a blank.
        calls.push_back("set time " + textOf({{}, time}).substr(11));
        // Success is returned either way; when the call is ignored, only the time read back shows
        // that nothing was set.
        if (!ignoringSetTime) clock.time = time;
        return true;
    }
    void setBiosTicks(uint32_t ticks) {
        calls.push_back("set ticks " + std::to_string(ticks));
        // The reverse of seconds to ticks, with 0x1800B0 ticks a day: 196,630 is an eighth of them
        // and gives 10,800 seconds, 03:00. The product needs 64 bits, since it passes 32 for most
        // times of day.
        const uint32_t seconds = static_cast<uint32_t>(ticks * 86400ull / 0x1800B0);
        clock.time = {static_cast<int16_t>(seconds / 3600), static_cast<int16_t>(seconds / 60 % 60),
                      static_cast<int16_t>(seconds % 60), 0};
    }
    bool hasRealTimeClock() { return realTimeClock; }
    // Only recorded. The DOS clock stays as it is, so a test sees the two set separately.
    void setRealTimeClock(const Clock& to) { calls.push_back("set rtc " + textOf(to)); }
    // Every line fits the 79 columns a DOS screen shows without wrapping.
    void print(const char* line) {
        printed.emplace_back(line);
        EXPECT_LE(printed.back().size(), kLineWidth) << line;
    }
    // The folder is what stands before the last backslash, so a file in the root of C: belongs to
    // "C:".
    bool inAFolder(const std::string& path) const {
        return folders.count(path.substr(0, path.rfind('\\'))) != 0;
    }
    void programName(char (&name)[kPathCapacity]) {
        // A longer name is cut to the buffer and still ended by a zero.
        std::snprintf(name, kPathCapacity, "%s", program.c_str());
    }

    // Only the rule words are replaced; the rest of the record stays as initial() makes it, so the
    // tests that want damage must add it themselves.
    std::vector<uint8_t> rulesFile(const calendar::DaylightRule& rule) {
        rules::RulesRecord record = rules::RulesRecord::initial();
        for (int w = 0; w < calendar::kRuleWords; ++w) record.setWord(w, rule.words[w]);
        return {record.bytes.begin(), record.bytes.end()};
    }
    // The length goes along separately, and a test adds the closing CR itself where it matters.
    int run(const std::string& tail) {
        return zonefix::run(*this, tail.c_str(), static_cast<unsigned>(tail.size()));
    }
    // The lookup adds an empty file where there is none, so a missing state file reads as empty
    // text. Don't call it before the files are compared with an earlier copy.
    std::string state(const std::string& directory = "C:\\TARNWELL") {
        const auto& bytes = files[directory + "\\ZONE-FIX.DAT"];
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST(ZoneFixRun, TheFirstRunTakesTheClockAsRightAndRecordsIt) {
    FakeMachine m;
    m.files["C:\\TARNWELL\\LOCALDST.DB"] = m.rulesFile(calendar::kDefaultRule);
    // With no state recorded yet, July falls in the daylight period, so the status is 1 for
    // daylight time and the clock is not moved.
    EXPECT_EQ(m.run(" C:\\TARNWELL\r"), 1);
    EXPECT_EQ(m.state(), "Daylight\r\n");
    EXPECT_EQ(textOf(m.clock), "2026-07-01 12:00:00");
    EXPECT_EQ(m.printed, std::vector<std::string>{"ZONE-FIX: first run, clock taken as daylight "
                                                  "time; next change 2026-10-25 02:00"});
}

TEST(ZoneFixRun, MovingBackRecordsTheStateFirstThenSetsDosThenTheRealTimeClock) {
    FakeMachine m;
    // The last Sunday of October at 03:00 (as the clock shows it in daylight time).
    m.files["C:\\TARNWELL\\LOCALDST.DB"] = m.rulesFile({{3, 5, 1, 2, 0, 10, 5, 1, 3, 0}});
    m.files["C:\\TARNWELL\\ZONE-FIX.DAT"] = {'D', 'a', 'y', 'l', 'i', 'g', 'h', 't', '\r', '\n'};
    // An hour back from here crosses midnight and a month's end, so the date has to be set as well
    // as the time.
    m.clock = clockOf("2026-11-01 00:30:00");  // a week after 2026-10-25 03:00
    EXPECT_EQ(m.run(" C:\\TARNWELL"), 0);
    EXPECT_EQ(textOf(m.clock), "2026-10-31 23:30:00");
    // The state is written before the clock is touched, so a failed write can still stop the move.
    // The order of the whole list matters.
    EXPECT_EQ(m.calls, (std::vector<std::string>{
                           "read C:\\TARNWELL\\ZONE-FIX.DAT", "read C:\\TARNWELL\\LOCALDST.DB",
                           "write C:\\TARNWELL\\ZONE-FIX.DAT Standard", "set date 2026-10-31",
                           "set time 23:30:00", "set rtc 2026-10-31 23:30:00"}));
    // The coming change is looked up from the moved clock: the last Sunday of March 2027 is the
    // 28th.
    EXPECT_EQ(m.printed, std::vector<std::string>{
                             "ZONE-FIX: clock set back an hour; next change 2027-03-28 02:00"});
}

TEST(ZoneFixRun, AClockThatIgnoresTheDosCallIsSetThroughTheBiosTicks) {
    FakeMachine m;
    m.ignoringSetTime = true;
    m.realTimeClock = false;
    // The rule comes from no file here, so the default rule decides.
    m.files["C:\\TARNWELL\\ZONE-FIX.DAT"] = {'S', 't', 'a', 'n', 'd', 'a', 'r', 'd', '\r', '\n'};
    m.clock = clockOf("2026-04-05 02:00:00");  // the default rule's change to daylight time
    // Standard time was recorded and the change falls on this very minute, so the clock goes
    // forward at once and the status becomes 1.
    EXPECT_EQ(m.run(" C:\\TARNWELL"), 1);
    EXPECT_EQ(textOf(m.clock), "2026-04-05 03:00:00");
    // 03:00 is 3 x 3600 x 0x1800B0 / 86400 ticks after midnight.
    EXPECT_EQ(m.calls, (std::vector<std::string>{"read C:\\TARNWELL\\ZONE-FIX.DAT",
                                                 "read C:\\TARNWELL\\LOCALDST.DB",
                                                 "write C:\\TARNWELL\\ZONE-FIX.DAT Daylight",
                                                 "set time 03:00:00", "set ticks 196630"}));
    EXPECT_EQ(m.state(), "Daylight\r\n");
}

TEST(ZoneFixRun, WithoutAnArgumentItsOwnDirectoryAndTheDefaultRule) {
    FakeMachine m;
    // With no folder in the tail, the files are looked for beside the program.
    m.program = "D:\\UTILS\\TZ\\ZONE-FIX.COM";
    m.clock = clockOf("2026-01-10 08:00:00");
    // January is standard time under the default rule, so a first run ends with status 0.
    EXPECT_EQ(m.run(""), 0);
    EXPECT_EQ(m.calls.at(0), "read D:\\UTILS\\TZ\\ZONE-FIX.DAT");
    EXPECT_EQ(m.calls.at(1), "read D:\\UTILS\\TZ\\LOCALDST.DB");
    EXPECT_EQ(m.state("D:\\UTILS\\TZ"), "Standard\r\n");
    // A program in the root must give "C:\\" and the file name with a single backslash between
    // them.
    m.program = "C:\\ZONE-FIX.COM";
    // The machine is used a second time, so the first run's calls have to go before the first
    // entry is checked.
    m.calls.clear();
    m.run("");
    EXPECT_EQ(m.calls.at(0), "read C:\\ZONE-FIX.DAT");
}

// A damaged rules file: one line, the clock left alone, the status of the state last recorded.
TEST(ZoneFixRun, ADamagedRulesFileLeavesTheClockAndTheState) {
    FakeMachine base;
    // The damaged files are copies of this one, so each is refused for its own damage only.
    const auto good = base.rulesFile(calendar::kDefaultRule);
    struct {
        const char* what;
        std::vector<uint8_t> file;
        const char* line;
    } cases[] = {
        {"short",
         {good.begin(), good.begin() + 500},
         "ZONE-FIX: LOCALDST.DB damaged (too short); clock left alone"},
        {"marker", good, "ZONE-FIX: LOCALDST.DB damaged (a marker is wrong); clock left alone"},
        {"month 13", good,
         "ZONE-FIX: LOCALDST.DB damaged (a rule word is out of range); clock left alone"},
        {"hour 100", good,
         "ZONE-FIX: LOCALDST.DB damaged (a rule word is out of range); clock left alone"},
    };
    // One changed byte in each file. The value 100 is the first beyond what the test of hours and
    // minutes below shows to be accepted.
    cases[1].file[402] = 0;
    cases[2].file[381] = 13;
    cases[3].file[387] = 100;
    for (auto& c : cases) {
        // Once without a state file and once with daylight time recorded, as the exit status
        // depends on it.
        for (const char* state : {"", "Daylight\r\n"}) {
            FakeMachine m;
            m.files["C:\\TARNWELL\\LOCALDST.DB"] = c.file;
            // Both valid state texts are ten bytes long: eight letters, then CR LF.
            if (*state) m.files["C:\\TARNWELL\\ZONE-FIX.DAT"].assign(state, state + 10);
            m.clock = clockOf("2026-12-01 12:00:00");  // a daylight clock would move back
            // Without a state the status is 0, even though the clock was never judged.
            EXPECT_EQ(m.run(" C:\\TARNWELL"), *state ? 1 : 0) << c.what;
            EXPECT_EQ(textOf(m.clock), "2026-12-01 12:00:00") << c.what;
            EXPECT_EQ(m.state(), state) << c.what;
            // Comparing the whole list also shows that no second line was printed.
            EXPECT_EQ(m.printed, std::vector<std::string>{c.line}) << c.what;
        }
    }
}

TEST(ZoneFixRun, HoursAndMinutesTheScreenHoldsAreNoDamage) {
    FakeMachine m;
    // Hours of 71 and 99 and 99 minutes are no times of day, but they must pass the range check
    // that refuses 100.
    m.files["C:\\TARNWELL\\LOCALDST.DB"] = m.rulesFile({{3, 4, 5, 71, 0, 10, 5, 1, 99, 99}});
    m.run(" C:\\TARNWELL");
    ASSERT_EQ(m.printed.size(), 1u);
    // Only the lack of a damage message is checked, not what such a rule makes of the clock.
    EXPECT_EQ(m.printed[0].find("damaged"), std::string::npos) << m.printed[0];
}

// A state that cannot be written moves nothing; the exit status is what the clock then shows:
// a first run in July takes it as daylight time (1), a clock on standard time that could not
// be moved stays on it (0).
TEST(ZoneFixRun, AStateThatCannotBeWrittenMovesNothing) {
    // In July the first state asks for a move forward and the second is a first run, which only
    // records. Both need the write.
    for (const char* state : {"Standard\r\n", ""}) {
        FakeMachine m;
        m.writeProtected = true;
        m.files["C:\\TARNWELL\\LOCALDST.DB"] = m.rulesFile(calendar::kDefaultRule);
        if (*state) m.files["C:\\TARNWELL\\ZONE-FIX.DAT"].assign(state, state + 10);
        m.clock = clockOf("2026-07-01 12:00:00");
        // The refused write leaves "Standard" true of the clock, so 0, although the move would
        // have ended in 1.
        EXPECT_EQ(m.run(" C:\\TARNWELL"), *state ? 0 : 1) << state;
        EXPECT_EQ(textOf(m.clock), "2026-07-01 12:00:00");
        EXPECT_EQ(m.printed, std::vector<std::string>{"ZONE-FIX: cannot write ZONE-FIX.DAT (disk "
                                                      "full or read-only?); clock left alone"});
    }
}

TEST(ZoneFixRun, AnUnreadableRulesFileMovesNothing) {
    FakeMachine m;
    m.unreadable = "C:\\TARNWELL\\LOCALDST.DB";
    // Standard time in July would be moved forward under the default rule, so a clock that stays
    // shows that the default does not stand in for an unreadable file.
    m.files["C:\\TARNWELL\\ZONE-FIX.DAT"] = {'S', 't', 'a', 'n', 'd', 'a', 'r', 'd', '\r', '\n'};
    EXPECT_EQ(m.run(" C:\\TARNWELL"), 0);
    EXPECT_EQ(textOf(m.clock), "2026-07-01 12:00:00");
    EXPECT_EQ(m.printed,
              std::vector<std::string>{"ZONE-FIX: LOCALDST.DB cannot be read; clock left alone"});
}

TEST(ZoneFixRun, TheReportChangesNothing) {
    FakeMachine m;
    m.files["C:\\TARNWELL\\ZONE-FIX.DAT"] = {'S', 't', 'a', 'n', 'd', 'a', 'r', 'd', '\r', '\n'};
    // The status is the one the foretold run would end with: the clock shows standard time but
    // would go forward, hence 1. The lower-case switch counts too, and the folder is the program's
    // own.
    EXPECT_EQ(m.run(" /p"), 1);
    EXPECT_EQ(m.printed, (std::vector<std::string>{
                             "ZONE-FIX: no LOCALDST.DB in C:\\TARNWELL: the default rule is used",
                             "ZONE-FIX rule: daylight from 2026-04-05 02:00, standard from "
                             "2026-10-25 02:00",
                             "The clock shows standard time: a run now would set it forward an "
                             "hour."}));
    EXPECT_EQ(textOf(m.clock), "2026-07-01 12:00:00");
    EXPECT_EQ(m.state(), "Standard\r\n");
    // Each call must begin with "read ", so a write or a clock setting of any kind fails the test.
    for (const auto& call : m.calls) EXPECT_EQ(call.rfind("read ", 0), 0u) << call;

    FakeMachine south;
    // Daylight time from the first Sunday of October to the first Sunday of April, so July is
    // standard time. The report names the changes in order of date, which here puts standard time
    // first.
    south.files["C:\\TZ\\LOCALDST.DB"] = south.rulesFile({{10, 1, 1, 2, 0, 4, 1, 1, 3, 0}});
    south.run("C:\\TZ /P");
    EXPECT_EQ(south.printed, (std::vector<std::string>{
                                 "ZONE-FIX rule: standard from 2026-04-05 03:00, daylight from "
                                 "2026-10-04 02:00",
                                 "No run yet: a run now would take the clock as standard time."}));
}

// A rule of two equal moments ("never") has no daylight time: the report and the result line
// say so, where a change to daylight time and its undoing at the same moment, or a next change
// that never comes, would be shown.
TEST(ZoneFixRun, ARuleOfTwoEqualMomentsSaysItHasNoDaylightTime) {
    const calendar::DaylightRule neverInMarch = {{3, 5, 1, 2, 0, 3, 5, 1, 2, 0}};
    struct Case {
        calendar::DaylightRule rule;
        const char* state;  // ZONE-FIX.DAT, empty for none
        const char* tail;
        const char* clock;
        int status;
        std::vector<std::string> lines;
        const char* clockAfter;
    };
    const Case cases[] = {
        {calendar::kNoDaylightRule,
         "",
         " C:\\TARNWELL /P",
         "2026-01-04 00:00:00",
         0,
         {"ZONE-FIX rule: no daylight-saving time",
          "No run yet: a run now would take the clock as standard time."},
         "2026-01-04 00:00:00"},
        {calendar::kNoDaylightRule,
         "",
         " C:\\TARNWELL",
         "2026-01-04 00:00:00",
         0,
         {"ZONE-FIX: first run, clock taken as standard time; no daylight-saving time"},
         "2026-01-04 00:00:00"},
        {calendar::kNoDaylightRule,
         "Daylight\r\n",
         " C:\\TARNWELL",
         "2026-07-01 12:00:00",
         0,
         {"ZONE-FIX: clock set back an hour; no daylight-saving time"},
         "2026-07-01 11:00:00"},
        // Inside the hour that a change at 02:00 would skip: nothing is skipped.
        {neverInMarch,
         "",
         " C:\\TARNWELL",
         "2026-03-29 02:30:00",
         0,
         {"ZONE-FIX: first run, clock taken as standard time; no daylight-saving time"},
         "2026-03-29 02:30:00"},
        {neverInMarch,
         "Standard\r\n",
         " C:\\TARNWELL /P",
         "2026-03-29 02:30:00",
         0,
         {"ZONE-FIX rule: no daylight-saving time",
          "The clock shows standard time: a run now would leave it as it is."},
         "2026-03-29 02:30:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tail) + " at " + c.clock);
        FakeMachine m;
        m.files["C:\\TARNWELL\\LOCALDST.DB"] = m.rulesFile(c.rule);
        if (*c.state) m.files["C:\\TARNWELL\\ZONE-FIX.DAT"].assign(c.state, c.state + 10);
        m.clock = clockOf(c.clock);
        EXPECT_EQ(m.run(c.tail), c.status);
        EXPECT_EQ(m.printed, c.lines);
        EXPECT_EQ(textOf(m.clock), c.clockAfter);
    }
}

// The edges of a run: arguments that name no folder, a folder without LOCALDST.DB, the usage,
// damaged state files, a change back across New Year and a first run in the skipped hour.
TEST(ZoneFixRun, TheEdges) {
    // The bytes of a valid state file; some cases use them whole, one uses only their start.
    const std::vector<uint8_t> state = {'D', 'a', 'y', 'l', 'i', 'g', 'h', 't', '\r', '\n'};
    // 02:00 first Sunday of October to 00:30 first Friday of January (2027-01-01).
    const calendar::DaylightRule newYearsDay = {{10, 1, 1, 2, 0, 1, 1, 6, 0, 30}};
    const std::string damaged =
        "ZONE-FIX: ZONE-FIX.DAT is damaged or unreadable: taken as no run yet";
    const std::string firstRun =
        "ZONE-FIX: first run, clock taken as daylight time; next change 2026-10-25 02:00";
    struct Case {
        const char* what;
        // What the case changes on the machine; null where the default rules file is all it needs.
        std::function<void(FakeMachine&)> setUp;
        std::string tail;
        const char* clock;
        int status;
        std::vector<std::string> lines;
        // Equal to the clock before the run wherever nothing may be moved.
        const char* clockAfter;
    };
    // The long folder's message is cut at the front to fit the screen: 20 characters before the
    // name, three dots, 35 letters, "\\TZ" and 18 after it make exactly 79. Folders that are not
    // there end in status 0, while a damaged state file is reported and then treated as a first
    // run.
    const std::vector<Case> table = {
        {"a mistyped folder",
         nullptr,
         " C:\\TARNWEL",
         "2026-07-01 12:00:00",
         0,
         {"ZONE-FIX: no folder C:\\TARNWEL; clock left alone"},
         "2026-07-01 12:00:00"},
        {"a drive that is not there",
         nullptr,
         " Q:\\TARNWELL",
         "2026-07-01 12:00:00",
         0,
         {"ZONE-FIX: no folder Q:\\TARNWELL; clock left alone"},
         "2026-07-01 12:00:00"},
        {"a long folder that is not there",
         nullptr,
         " C:\\" + std::string(90, 'L') + "\\TZ",
         "2026-07-01 12:00:00",
         0,
         {"ZONE-FIX: no folder ..." + std::string(35, 'L') + "\\TZ; clock left alone"},
         "2026-07-01 12:00:00"},
        {"the usage", nullptr, " /?", "2026-07-01 12:00:00", 0, {kUsage}, "2026-07-01 12:00:00"},
        {"a root without LOCALDST.DB",
         nullptr,
         " C:\\",
         "2026-07-01 12:00:00",
         1,
         {"ZONE-FIX: no LOCALDST.DB in C:\\: the default rule is used", firstRun},
         "2026-07-01 12:00:00"},
        {"an empty state file",
         [](FakeMachine& m) { m.files["C:\\TARNWELL\\ZONE-FIX.DAT"] = {}; },
         " C:\\TARNWELL",
         "2026-07-01 12:00:00",
         1,
         {damaged, firstRun},
         "2026-07-01 12:00:00"},
        {"a state file cut short",
         [&](FakeMachine& m) {
             // Only "Dayl" is left, which must not be taken for daylight time.
             m.files["C:\\TARNWELL\\ZONE-FIX.DAT"].assign(state.begin(), state.begin() + 4);
         },
         " C:\\TARNWELL",
         "2026-07-01 12:00:00",
         1,
         {damaged, firstRun},
         "2026-07-01 12:00:00"},
        {"an unknown state",
         [](FakeMachine& m) {
             // Ten bytes with CR LF, the length of a valid state, so the word itself has to be
             // what refuses it.
             m.files["C:\\TARNWELL\\ZONE-FIX.DAT"] = {'T', 'u', 'e', 's',  'd',
                                                      'a', 'y', '!', '\r', '\n'};
         },
         " C:\\TARNWELL",
         "2026-07-01 12:00:00",
         1,
         {damaged, firstRun},
         "2026-07-01 12:00:00"},
        {"an unreadable state file",
         [&](FakeMachine& m) {
             m.files["C:\\TARNWELL\\ZONE-FIX.DAT"] = state;
             // The contents are valid, but the read fails, which must lead to the same message as
             // damage.
             m.unreadable = "C:\\TARNWELL\\ZONE-FIX.DAT";
         },
         " C:\\TARNWELL",
         "2026-07-01 12:00:00",
         1,
         {damaged, firstRun},
         "2026-07-01 12:00:00"},
        {"back at 00:30 on New Year's Day, into the old year",
         [&](FakeMachine& m) {
             // Daylight time ended at 00:30, a quarter of an hour before the clock's 00:45. An
             // hour back is 23:45 on the last day of 2026, so day, month and year all change.
             m.files["C:\\TARNWELL\\LOCALDST.DB"] = m.rulesFile(newYearsDay);
             m.files["C:\\TARNWELL\\ZONE-FIX.DAT"] = state;
         },
         " C:\\TARNWELL",
         "2027-01-01 00:45:00",
         0,
         {"ZONE-FIX: clock set back an hour; next change 2027-10-03 02:00"},
         "2026-12-31 23:45:00"},
        {"the report agrees",
         [&](FakeMachine& m) {
             m.files["C:\\TARNWELL\\LOCALDST.DB"] = m.rulesFile(newYearsDay);
             // The same machine as in the case before, now with /P: it must foretell that move and
             // its status 0, and leave the clock in the new year.
             m.files["C:\\TARNWELL\\ZONE-FIX.DAT"] = state;
         },
         " C:\\TARNWELL /P",
         "2027-01-01 00:45:00",
         0,
         {"ZONE-FIX rule: standard from 2027-01-01 00:30, daylight from 2027-10-03 02:00",
          "The clock shows daylight time: a run now would set it back an hour."},
         "2027-01-01 00:45:00"},
        {"a first run in the skipped hour",
         [](FakeMachine& m) {
             // At 02:00 the clock should have jumped to 03:00, so 02:30 is a time that daylight
             // time never shows. A clock found there has not been moved yet, and even a first run
             // sets it forward.
             m.files["C:\\TARNWELL\\LOCALDST.DB"] = m.rulesFile(calendar::kDefaultRule);
         },
         " C:\\TARNWELL",
         "2026-04-05 02:30:00",
         1,
         {"ZONE-FIX: clock set forward an hour; next change 2026-10-25 02:00"},
         "2026-04-05 03:30:00"},
        {"its report",
         [](FakeMachine& m) {
             // The report has to know the skipped hour as well; the usual line for a first run
             // would foretell no move.
             m.files["C:\\TARNWELL\\LOCALDST.DB"] = m.rulesFile(calendar::kDefaultRule);
         },
         " C:\\TARNWELL /P",
         "2026-04-05 02:30:00",
         1,
         {"ZONE-FIX rule: daylight from 2026-04-05 02:00, standard from 2026-10-25 02:00",
          "No run yet: the clock is in the skipped hour; a run now would set it forward."},
         "2026-04-05 02:30:00"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        FakeMachine m;
        // Put in place before setUp runs, so that a case can replace it with its own rule.
        m.files["C:\\TARNWELL\\LOCALDST.DB"] = m.rulesFile(calendar::kDefaultRule);
        if (c.setUp) c.setUp(m);
        // The copy below is taken once files and clock are ready, so it differs from the result
        // only by what the run did.
        m.clock = clockOf(c.clock);
        const auto before = m.files;
        EXPECT_EQ(m.run(c.tail), c.status);
        EXPECT_EQ(m.printed, c.lines);
        EXPECT_EQ(textOf(m.clock), c.clockAfter);
        // Where nothing is to be known, nothing is written.
        if (c.status == 0 && c.clockAfter == std::string(c.clock)) {
            // The whole map is compared, so a new file is noticed as well as a changed one.
            EXPECT_EQ(m.files, before);
        }
    }
}

// The program's own name after its environment: strings, or none as DOS and DOSBox lay an
// empty one out.
TEST(ZoneFixRun, ItsOwnNameAfterTheEnvironment) {
    using namespace std::string_literals;
    const std::string name = "C:\\TARNWELL\\ZONE-FIX.COM";
    struct Case {
        const char* what;
        // What stands before the name: the strings, each ended by a zero, one more zero to end the
        // list, then the word 1, low byte first.
        std::string block;
    };
    // The s suffix keeps the zeros inside the literals, where a plain C string would end at the
    // first. The two empty lists differ by one zero, so a search for two zeros in a row would miss
    // the shorter.
    const Case table[] = {
        {"two strings", "PATH=Z:\\\0COMSPEC=Z:\\COMMAND.COM\0\0\x01\0"s + name},
        {"one string", "A=B\0\0\x01\0"s + name},
        {"an empty list, as DOS lays it out", "\0\x01\0"s + name},
        {"an empty list, as DOSBox lays it out", "\0\0\x01\0"s + name},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        // Zeros after the name end it, as the string read back below needs.
        const std::string block = c.block + std::string(8, '\0');
        const unsigned at = programNameOffset(
            [&](unsigned i) { return static_cast<uint8_t>(i < block.size() ? block[i] : 0); },
            static_cast<unsigned>(block.size()));
        // The size of the block is the answer for "no name", so it must be ruled out before the
        // offset is used.
        ASSERT_LT(at, block.size());
        EXPECT_EQ(std::string(block.c_str() + at), name);
    }
    // No end within the block: no name.
    const std::string endless(64, 'x');
    // The reader wraps round at 64 and never meets a zero, so only the given size can end the
    // search.
    EXPECT_EQ(
        programNameOffset([&](unsigned i) { return static_cast<uint8_t>(endless[i % 64]); }, 64u),
        64u);
}

TEST(ZoneFixRun, TheCommandTail) {
    struct {
        const char* tail;
        const char* directory;
        bool report;
    } cases[] = {
        {"", "", false},
        {" C:\\TARNWELL\r", "C:\\TARNWELL", false},
        {"  C:\\TARNWELL   /P\r", "C:\\TARNWELL", true},
        {" /p C:\\X", "C:\\X", true},
        {" C:\\X C:\\Y", "C:\\X", false},
        {" /PX", "/PX", false},
        {" C:\\X\rjunk after the CR", "C:\\X", false},
    };
    // The switch counts in either case, before or after the folder. "/PX" is not the switch and so
    // becomes the folder; of two folders the first is kept, and nothing after a CR is read.
    for (const auto& c : cases) {
        const Options o = parseOptions(c.tail, static_cast<unsigned>(std::strlen(c.tail)));
        EXPECT_STREQ(o.directory, c.directory) << c.tail;
        EXPECT_EQ(o.reportOnly, c.report) << c.tail;
    }
    const std::string tooLong = " C:\\" + std::string(200, 'A');
    EXPECT_TRUE(parseOptions(tooLong.c_str(), static_cast<unsigned>(tooLong.size())).tooLong);
    FakeMachine m;
    EXPECT_EQ(m.run(tooLong), 0);
    // A folder name that is too long stops the run before any file is read or written, rather than
    // being cut to some other folder.
    EXPECT_TRUE(m.calls.empty());
}

}  // namespace
}  // namespace zonefix

namespace zonefix {
namespace {

// DOSBox 0.74 answers 24:00:11 after midnight with the day before's date: the clock ZONE-FIX
// reads is the next day's 00:00:11, at a month's and a year's end too.
TEST(ZoneFixRun, AnHourOf24IsTheNextDay) {
    struct Case {
        calendar::DateRecord date;
        calendar::TimeRecord time;
        const char* read;
    };
    const Case cases[] = {
        {{1992, 1, 24}, {24, 0, 11, 0}, "1992-01-25 00:00:11"},
        {{2026, 12, 31}, {24, 4, 55, 0}, "2027-01-01 00:04:55"},
        {{2024, 2, 28}, {24, 0, 0, 0}, "2024-02-29 00:00:00"},
        {{2026, 7, 1}, {23, 59, 59, 0}, "2026-07-01 23:59:59"},
    };
    for (const Case& c : cases) {
        FakeMachine m;
        m.clock = {c.date, c.time};
        EXPECT_EQ(textOf(readClock(m)), c.read);
    }
}

}  // namespace
}  // namespace zonefix
