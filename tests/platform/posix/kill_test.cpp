// Saves killed at random moments on a real disk: the batch edit, the rules file and the city
// file. At every instant each file is there and whole, old or new; a killed save's temporary
// file is gone after the next save into its folder.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include "install/tz_batins.h"
#include "install/tz_instl2.h"
#include "rules/city_file.h"
#include "rules/rules_file.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing_support::TempDrive;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 200;

// Runs the save in a child process and kills it after `delay`; without one, lets it finish.
void runKilledAfter(const std::function<void()>& save,
                    std::optional<std::chrono::microseconds> delay) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        save();
        ::_exit(0);
    }
    int status = 0;
    if (!delay) {
        ::waitpid(child, &status, 0);
        return;
    }
    const timespec pause{static_cast<time_t>(delay->count() / 1'000'000),
                         static_cast<long>(delay->count() % 1'000'000) * 1000};
    ::nanosleep(&pause, nullptr);
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
}

// How long one whole save takes here, child process included, so the kills spread over it.
std::chrono::microseconds timeOfOneSave(const std::function<void()>& prepare,
                                        const std::function<void()>& save) {
    prepare();
    const auto start = Clock::now();
    runKilledAfter(save, std::nullopt);
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
}

// Makes the temporaries in the folder look a minute and more old, as those of a save killed
// long before the next one are.
void ageTemporaries(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(".tlvsave.")) {
            EXPECT_TRUE(testing_support::ageFile(entry.path(), std::chrono::minutes(2)));
        }
    }
}

int temporariesIn(const fs::path& folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        n += entry.path().filename().string().starts_with(".tlvsave.");
    return n;
}

struct Target {
    const char* name;
    std::string file;                            // below the drive's root
    std::function<void(platform::Files&)> save;  // the save that is killed
    std::function<Bytes()> before, after;        // the file's two sound states
};

Bytes text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

const Bytes kOldBatch = text("@ECHO OFF\r\nPATH C:\\DOS\r\nPROMPT $P$G\r\n");

install::BatchRecord batchRecord() {
    install::BatchRecord record;
    std::fill(record.bytes.begin(), record.bytes.end(), ' ');
    const std::string_view name = "c:\\autoexec.bat";
    std::copy(name.begin(), name.end(), record.name().begin());
    install::TzInstl2::buildLines("C:\\TARNWELL\\zone-fix.com", record);
    return record;
}

rules::CityTable cityTable(std::uint8_t fill) {
    rules::CityTable table;
    table.bytes.fill(fill);
    return table;
}

TEST(KilledSaves, EveryFileIsAlwaysOldOrNewAndNoTemporaryOutlivesTheNextSave) {
    TempDrive drive;
    platform::PosixFiles files(drive.drives(), drive.root());
    Bytes newBatch;
    {
        TempDrive scratch;
        scratch.write("autoexec.bat", kOldBatch);
        platform::PosixFiles scratchFiles(scratch.drives(), scratch.root());
        auto record = batchRecord();
        ASSERT_EQ(install::TZBATINS(scratchFiles, record), 0);
        newBatch = scratch.read("autoexec.bat");
    }
    rules::RulesRecord rulesOld = rules::RulesRecord::initial(), rulesNew = rulesOld;
    rulesNew.setWord(0, 3);
    const std::vector<Target> targets = {
        {"batch edit", "autoexec.bat",
         [](platform::Files& f) {
             auto record = batchRecord();
             install::TZBATINS(f, record);
         },
         [] { return kOldBatch; }, [&] { return newBatch; }},
        {"rules save", "localdst.db",
         [&](platform::Files& f) { rules::writeRules(f, "C:\\localdst.db", rulesNew); },
         [&] { return Bytes(rulesOld.bytes.begin(), rulesOld.bytes.end()); },
         [&] { return Bytes(rulesNew.bytes.begin(), rulesNew.bytes.end()); }},
        {"city save", "cityzone.db",
         [](platform::Files& f) { rules::writeCityFile(f, "C:\\cityzone.db", cityTable(0x22)); },
         [] { return Bytes(rules::kCityFileSize, 0x11); },
         [] { return Bytes(rules::kCityFileSize, 0x22); }},
    };
    std::mt19937 random(20261220);
    for (const Target& target : targets) {
        SCOPED_TRACE(target.name);
        const auto prepare = [&] {
            drive.write(target.file, target.before());
            fs::remove(drive.path("autoexec.DAY"));
        };
        const auto save = [&] { target.save(files); };
        const auto span = timeOfOneSave(prepare, save);
        ASSERT_EQ(drive.read(target.file), target.after()) << "a save left alone finishes";
        std::uniform_int_distribution<long> moment(0, span.count() + span.count() / 5);
        int old = 0, edited = 0, leftovers = 0;
        for (int run = 0; run < kRuns; ++run) {
            prepare();
            runKilledAfter(save, std::chrono::microseconds(moment(random)));
            ASSERT_TRUE(drive.exists(target.file)) << "run " << run;
            const Bytes now = drive.read(target.file);
            ASSERT_TRUE(now == target.before() || now == target.after()) << "run " << run;
            (now == target.before() ? old : edited) += 1;
            if (drive.exists("autoexec.DAY")) {
                ASSERT_EQ(drive.read("autoexec.DAY"), kOldBatch) << "run " << run;
            }
            leftovers += temporariesIn(drive.root()) > 0;
        }
        // The next save that is let finish leaves young temporaries alone (another instance's,
        // for all it knows) and clears what the killed ones left once they are old.
        prepare();
        const int young = temporariesIn(drive.root());
        target.save(files);
        EXPECT_EQ(temporariesIn(drive.root()), young);
        ageTemporaries(drive.root());
        prepare();
        target.save(files);
        EXPECT_EQ(temporariesIn(drive.root()), 0);
        EXPECT_EQ(drive.read(target.file), target.after());
        // The kills must have landed inside the save, or the test proved nothing: some before
        // its rename (the old file stays), some after (the new one), some while its temporary
        // was there.
        EXPECT_GT(old, 0);
        EXPECT_GT(edited, 0);
        EXPECT_GT(leftovers, 0);
        std::printf(
            "%s: %d kills, %d left the old file, %d the new, %d left a temporary file "
            "(one save takes %lld us)\n",
            target.name, kRuns, old, edited, leftovers, static_cast<long long>(span.count()));
    }
}

// Two instances saving into one home at once: every save of each succeeds (the last one wins),
// for neither takes the other's temporary for a leftover.
TEST(ConcurrentSaves, TwoInstancesNeverFailEachOther) {
    TempDrive drive;
    constexpr int kSaves = 1000;
    auto saveMany = [&](std::uint8_t fill) {
        platform::PosixFiles files(drive.drives(), drive.root());
        rules::RulesRecord record = rules::RulesRecord::initial();
        record.bytes[0] = fill;
        int failed = 0;
        for (int i = 0; i < kSaves; ++i)
            failed += rules::writeRules(files, "C:\\localdst.db", record).error != 0;
        return failed;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(std::min(saveMany('A'), 255));
    const int failedHere = saveMany('B');
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed in the other instance";
    EXPECT_EQ(failedHere, 0);
    const auto bytes = drive.read("localdst.db");
    ASSERT_EQ(bytes.size(), rules::RulesRecord::kSize);
    EXPECT_TRUE(bytes[0] == 'A' || bytes[0] == 'B');
}

// A save keeps the old file's extended attributes, its POSIX ACL among them, as they were:
// the ACL's mask does not turn into group write permission.
TEST(SavedAttributes, AclAndUserAttributesStay) {
    TempDrive drive;
    drive.write("localdst.db", std::string(rules::RulesRecord::kSize, ' '));
    const std::string file = drive.path("localdst.db").string();
    ::chmod(file.c_str(), 0640);
    if (std::system(("setfattr -n user.tolvane -v kept " + file + " 2>/dev/null").c_str()) != 0 ||
        std::system(("setfacl -m u:nobody:r,m::r " + file + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no setfattr/setfacl, or a file system without extended attributes";
    auto attributes = [&] {
        const std::string out = drive.path("attributes.txt").string();
        std::system(("getfacl -cp " + file + " >" + out + " 2>/dev/null; getfattr -d " + file +
                     " 2>/dev/null | grep user. >>" + out)
                        .c_str());
        const auto bytes = drive.read("attributes.txt");
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string before = attributes();
    ASSERT_NE(before.find("user:nobody:r--"), std::string::npos) << before;
    platform::PosixFiles files(drive.drives(), drive.root());
    rules::RulesRecord record = rules::RulesRecord::initial();
    ASSERT_EQ(rules::writeRules(files, "C:\\localdst.db", record).error, 0);
    EXPECT_EQ(attributes(), before);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);  // the group's bits are the mask's r, not rw
}

}  // namespace
