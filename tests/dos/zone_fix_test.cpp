// One run of ZONE-FIX over a fake DOS machine: the files it reads and writes, the order of
// its DOS and BIOS calls, what it prints and its exit status.
#include "dos/zone_fix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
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
    std::map<std::string, std::vector<uint8_t>> files;
    std::string unreadable;  // a file that exists but cannot be opened
    bool writeProtected = false;
    bool ignoringSetTime = false;
    bool realTimeClock = true;
    Clock clock = clockOf("2026-07-01 12:00:00");
    std::string program = "C:\\TARNWELL\\ZONE-FIX.COM";
    std::vector<std::string> calls;
    std::vector<std::string> printed;

    FileRead readFile(const char* path, uint8_t* bytes, unsigned capacity, unsigned& size) {
        calls.push_back(std::string("read ") + path);
        if (path == unreadable) return FileRead::kUnreadable;
        const auto file = files.find(path);
        if (file == files.end()) return FileRead::kNoFile;
        size = std::min<unsigned>(capacity, static_cast<unsigned>(file->second.size()));
        std::copy_n(file->second.begin(), size, bytes);
        return FileRead::kRead;
    }
    bool writeFile(const char* path, const uint8_t* bytes, unsigned size) {
        calls.push_back(std::string("write ") + path + " " +
                        std::string(bytes, bytes + size).substr(0, 8));
        if (writeProtected) return false;
        files[path].assign(bytes, bytes + size);
        return true;
    }
    void getDate(calendar::DateRecord& date) { date = clock.date; }
    void getTime(calendar::TimeRecord& time) { time = clock.time; }
    bool setDate(const calendar::DateRecord& date) {
        calls.push_back("set date " + textOf({date, {}}).substr(0, 10));
        clock.date = date;
        return true;
    }
    bool setTime(const calendar::TimeRecord& time) {
        calls.push_back("set time " + textOf({{}, time}).substr(11));
        if (!ignoringSetTime) clock.time = time;
        return true;
    }
    void setBiosTicks(uint32_t ticks) {
        calls.push_back("set ticks " + std::to_string(ticks));
        const uint32_t seconds = static_cast<uint32_t>(ticks * 86400ull / 0x1800B0);
        clock.time = {static_cast<int16_t>(seconds / 3600), static_cast<int16_t>(seconds / 60 % 60),
                      static_cast<int16_t>(seconds % 60), 0};
    }
    bool hasRealTimeClock() { return realTimeClock; }
    void setRealTimeClock(const Clock& to) { calls.push_back("set rtc " + textOf(to)); }
    void print(const char* line) { printed.emplace_back(line); }
    void programName(char (&name)[kPathCapacity]) {
        std::snprintf(name, kPathCapacity, "%s", program.c_str());
    }

    std::vector<uint8_t> rulesFile(const calendar::DaylightRule& rule) {
        rules::RulesRecord record = rules::RulesRecord::initial();
        for (int w = 0; w < calendar::kRuleWords; ++w) record.setWord(w, rule.words[w]);
        return {record.bytes.begin(), record.bytes.end()};
    }
    int run(const std::string& tail) {
        return zonefix::run(*this, tail.c_str(), static_cast<unsigned>(tail.size()));
    }
    std::string state(const std::string& directory = "C:\\TARNWELL") {
        const auto& bytes = files[directory + "\\ZONE-FIX.DAT"];
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST(ZoneFixRun, TheFirstRunTakesTheClockAsRightAndRecordsIt) {
    FakeMachine m;
    m.files["C:\\TARNWELL\\LOCALDST.DB"] = m.rulesFile(calendar::kDefaultRule);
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
    m.clock = clockOf("2026-11-01 00:30:00");  // a week after 2026-10-25 03:00
    EXPECT_EQ(m.run(" C:\\TARNWELL"), 0);
    EXPECT_EQ(textOf(m.clock), "2026-10-31 23:30:00");
    EXPECT_EQ(m.calls, (std::vector<std::string>{
                           "read C:\\TARNWELL\\ZONE-FIX.DAT", "read C:\\TARNWELL\\LOCALDST.DB",
                           "write C:\\TARNWELL\\ZONE-FIX.DAT Standard", "set date 2026-10-31",
                           "set time 23:30:00", "set rtc 2026-10-31 23:30:00"}));
    EXPECT_EQ(m.printed,
              std::vector<std::string>{
                  "ZONE-FIX: clock set back an hour; next change 2027-03-28 02:00"});
}

TEST(ZoneFixRun, AClockThatIgnoresTheDosCallIsSetThroughTheBiosTicks) {
    FakeMachine m;
    m.ignoringSetTime = true;
    m.realTimeClock = false;
    m.files["C:\\TARNWELL\\ZONE-FIX.DAT"] = {'S', 't', 'a', 'n', 'd', 'a', 'r', 'd', '\r', '\n'};
    m.clock = clockOf("2026-04-05 02:00:00");  // the default rule's change to daylight time
    EXPECT_EQ(m.run(" C:\\TARNWELL"), 1);
    EXPECT_EQ(textOf(m.clock), "2026-04-05 03:00:00");
    // 03:00 is 3 x 3600 x 0x1800B0 / 86400 ticks after midnight.
    EXPECT_EQ(m.calls, (std::vector<std::string>{
                           "read C:\\TARNWELL\\ZONE-FIX.DAT", "read C:\\TARNWELL\\LOCALDST.DB",
                           "write C:\\TARNWELL\\ZONE-FIX.DAT Daylight", "set time 03:00:00",
                           "set ticks 196630"}));
    EXPECT_EQ(m.state(), "Daylight\r\n");
}

TEST(ZoneFixRun, WithoutAnArgumentItsOwnDirectoryAndTheDefaultRule) {
    FakeMachine m;
    m.program = "D:\\UTILS\\TZ\\ZONE-FIX.COM";
    m.clock = clockOf("2026-01-10 08:00:00");
    EXPECT_EQ(m.run(""), 0);
    EXPECT_EQ(m.calls.at(0), "read D:\\UTILS\\TZ\\ZONE-FIX.DAT");
    EXPECT_EQ(m.calls.at(1), "read D:\\UTILS\\TZ\\LOCALDST.DB");
    EXPECT_EQ(m.state("D:\\UTILS\\TZ"), "Standard\r\n");
    m.program = "C:\\ZONE-FIX.COM";
    m.calls.clear();
    m.run("");
    EXPECT_EQ(m.calls.at(0), "read C:\\ZONE-FIX.DAT");
}

// A damaged rules file: one line, the clock left alone, the status of the state last recorded.
TEST(ZoneFixRun, ADamagedRulesFileLeavesTheClockAndTheState) {
    FakeMachine base;
    const auto good = base.rulesFile(calendar::kDefaultRule);
    struct {
        const char* what;
        std::vector<uint8_t> file;
        const char* line;
    } cases[] = {
        {"short", {good.begin(), good.begin() + 500},
         "ZONE-FIX: LOCALDST.DB is damaged (too short); the clock is left alone"},
        {"marker", good, "ZONE-FIX: LOCALDST.DB is damaged (a marker is wrong); the clock is left alone"},
        {"month 13", good,
         "ZONE-FIX: LOCALDST.DB is damaged (a rule word is out of range); the clock is left alone"},
        {"hour 100", good,
         "ZONE-FIX: LOCALDST.DB is damaged (a rule word is out of range); the clock is left alone"},
    };
    cases[1].file[402] = 0;
    cases[2].file[381] = 13;
    cases[3].file[387] = 100;
    for (auto& c : cases) {
        for (const char* state : {"", "Daylight\r\n"}) {
            FakeMachine m;
            m.files["C:\\TARNWELL\\LOCALDST.DB"] = c.file;
            if (*state) m.files["C:\\TARNWELL\\ZONE-FIX.DAT"].assign(state, state + 10);
            m.clock = clockOf("2026-12-01 12:00:00");  // a daylight clock would move back
            EXPECT_EQ(m.run(" C:\\TARNWELL"), *state ? 1 : 0) << c.what;
            EXPECT_EQ(textOf(m.clock), "2026-12-01 12:00:00") << c.what;
            EXPECT_EQ(m.state(), state) << c.what;
            EXPECT_EQ(m.printed, std::vector<std::string>{c.line}) << c.what;
        }
    }
}

TEST(ZoneFixRun, HoursAndMinutesTheScreenHoldsAreNoDamage) {
    FakeMachine m;
    m.files["C:\\TARNWELL\\LOCALDST.DB"] = m.rulesFile({{3, 4, 5, 71, 0, 10, 5, 1, 99, 99}});
    m.run(" C:\\TARNWELL");
    ASSERT_EQ(m.printed.size(), 1u);
    EXPECT_EQ(m.printed[0].find("damaged"), std::string::npos) << m.printed[0];
}

TEST(ZoneFixRun, AStateThatCannotBeWrittenMovesNothing) {
    FakeMachine m;
    m.writeProtected = true;
    m.files["C:\\TARNWELL\\ZONE-FIX.DAT"] = {'S', 't', 'a', 'n', 'd', 'a', 'r', 'd', '\r', '\n'};
    m.clock = clockOf("2026-07-01 12:00:00");
    EXPECT_EQ(m.run(" C:\\TARNWELL"), 0);
    EXPECT_EQ(textOf(m.clock), "2026-07-01 12:00:00");
    EXPECT_EQ(m.printed, std::vector<std::string>{
                             "ZONE-FIX: cannot write ZONE-FIX.DAT (disk full or write-protected?); "
                             "the clock is left alone"});
}

TEST(ZoneFixRun, AnUnreadableRulesFileMovesNothing) {
    FakeMachine m;
    m.unreadable = "C:\\TARNWELL\\LOCALDST.DB";
    m.files["C:\\TARNWELL\\ZONE-FIX.DAT"] = {'S', 't', 'a', 'n', 'd', 'a', 'r', 'd', '\r', '\n'};
    EXPECT_EQ(m.run(" C:\\TARNWELL"), 0);
    EXPECT_EQ(textOf(m.clock), "2026-07-01 12:00:00");
    EXPECT_EQ(m.printed,
              std::vector<std::string>{
                  "ZONE-FIX: LOCALDST.DB cannot be read; the clock is left alone"});
}

TEST(ZoneFixRun, TheReportChangesNothing) {
    FakeMachine m;
    m.files["C:\\TARNWELL\\ZONE-FIX.DAT"] = {'S', 't', 'a', 'n', 'd', 'a', 'r', 'd', '\r', '\n'};
    EXPECT_EQ(m.run(" /p"), 1);
    EXPECT_EQ(m.printed, (std::vector<std::string>{
                             "ZONE-FIX rule: daylight from 2026-04-05 02:00, standard from "
                             "2026-10-25 02:00",
                             "The clock shows standard time: a run now would set it forward an "
                             "hour."}));
    EXPECT_EQ(textOf(m.clock), "2026-07-01 12:00:00");
    EXPECT_EQ(m.state(), "Standard\r\n");
    for (const auto& call : m.calls) EXPECT_EQ(call.rfind("read ", 0), 0u) << call;

    FakeMachine south;
    south.files["C:\\TZ\\LOCALDST.DB"] = south.rulesFile({{10, 1, 1, 2, 0, 4, 1, 1, 3, 0}});
    south.run("C:\\TZ /P");
    EXPECT_EQ(south.printed, (std::vector<std::string>{
                                 "ZONE-FIX rule: standard from 2026-04-05 03:00, daylight from "
                                 "2026-10-04 02:00",
                                 "No run yet: a run now would take the clock as standard time."}));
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
    for (const auto& c : cases) {
        const Options o = parseOptions(c.tail, static_cast<unsigned>(std::strlen(c.tail)));
        EXPECT_STREQ(o.directory, c.directory) << c.tail;
        EXPECT_EQ(o.reportOnly, c.report) << c.tail;
    }
    const std::string tooLong = " C:\\" + std::string(200, 'A');
    EXPECT_TRUE(parseOptions(tooLong.c_str(), static_cast<unsigned>(tooLong.size())).tooLong);
    FakeMachine m;
    EXPECT_EQ(m.run(tooLong), 0);
    EXPECT_TRUE(m.calls.empty());
}

}  // namespace
}  // namespace zonefix
