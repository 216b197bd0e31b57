// Saves that know what they read: what another instance of the program saved between this
// run's read and its save is kept, record by record, and a record both changed is not saved
// over until the save is made again after it was said.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/posix/posix_files.h"
#include "rules/city_file.h"
#include "rules/rules_file.h"
#include "rules/saved_file.h"
#include "support/temp_home.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::TempDrive;

// The units are offset and length: bytes 0-1, 2-4 and 5. Each unit is compared with the base on
// both sides, and the side that changed it supplies it. When both changed it differently, even in
// different bytes, there is no merged result unless mineWins is set. That flag settles only the
// disputed units: in the row "mine told and kept", unit 2-4 comes from mine as 4, 2, 2, while the
// last byte, changed by them alone, is still their 8.
TEST(RecordMerge, KeepsEachSidesRecordsAndRefusesOneChangedByBoth) {
    const rules::ByteUnit records[] = {{0, 2}, {2, 3}, {5, 1}};
    const Bytes base = {1, 1, 2, 2, 2, 3};
    struct Case {
        const char* name;
        Bytes mine, theirs;
        bool mineWins;
        std::optional<Bytes> merged;
    };
    const Case cases[] = {
        {"they changed nothing", {9, 9, 2, 2, 2, 3}, base, false, Bytes{9, 9, 2, 2, 2, 3}},
        {"other records", {9, 9, 2, 2, 2, 3}, {1, 1, 2, 2, 2, 7}, false, Bytes{9, 9, 2, 2, 2, 7}},
        {"I changed nothing", base, {1, 1, 5, 5, 5, 3}, false, Bytes{1, 1, 5, 5, 5, 3}},
        {"one record, the same change",
         {1, 1, 4, 2, 2, 3},
         {1, 1, 4, 2, 2, 3},
         false,
         Bytes{1, 1, 4, 2, 2, 3}},
        {"one record, other bytes of it",
         {1, 1, 4, 2, 2, 3},
         {1, 1, 2, 2, 4, 3},
         false,
         std::nullopt},
        {"one record, mine told and kept",
         {1, 1, 4, 2, 2, 3},
         {1, 1, 2, 2, 4, 8},
         true,
         Bytes{1, 1, 4, 2, 2, 8}},
        {"their file of another size", {9, 9, 2, 2, 2, 3}, {1, 1, 2}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rules::mergeRecords(base, c.mine, c.theirs, records, c.mineWins), c.merged);
    }
}

// Two copies of the program's files on one real folder: one reads, the other saves, then the
// first saves.
class TwoInstances : public ::testing::Test {
  protected:
    TempDrive drive;
    platform::PosixFiles files{drive.drives(), drive.root()};
    static constexpr const char* kCities = "C:\\cityzone.db";

    // Multiplying by 7 makes neighbouring bytes differ, so a record copied to the wrong place
    // would show. It also differs from the letters the cases write: byte 135, set to 'A' in city
    // 3, starts as 945 % 256 = 177.
    Bytes cityFile() const {
        Bytes bytes(rules::kCityFileSize, 0);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
        return bytes;
    }
    // Cities count from 1 and lie 44 bytes apart from byte 42: city 1 is at 42, city 3 at 130,
    // city 250 at 10998.
    static std::size_t cityAt(int n) { return 42 + 44 * static_cast<std::size_t>(n - 1); }
};

// Both copies load the same file before either changes it, so the second copy's save makes the
// first one's base out of date. The first save must then merge city by city and slot by slot, or
// refuse.
TEST_F(TwoInstances, CitiesAndSlotsChangedOnEachSideAreAllKept) {
    struct Change {
        const char* name;
        std::function<void(rules::CityTable&)> mine, theirs;
        int error;  // of the first save
        std::function<void(const rules::CityTable&)> check;
    };
    // In the last row the two sides write different bytes of city 9, yet it is a conflict, because
    // a city is kept or replaced as a whole. Its check is null and is never called, since the loop
    // leaves that row early.
    const Change changes[] = {
        {"another city each", [](auto& t) { t.bytes[cityAt(3) + 5] = 'A'; },
         [](auto& t) { t.bytes[cityAt(200) + 5] = 'B'; }, 0,
         [](const auto& t) {
             EXPECT_EQ(t.bytes[cityAt(3) + 5], 'A');
             EXPECT_EQ(t.bytes[cityAt(200) + 5], 'B');
         }},
        {"a city and a slot",
         [](auto& t) { t.bytes[cityAt(250) + 42] = 'C'; },  // the last city's last stored byte
         [](auto& t) { t.setSlot(1, 77); }, 0,
         [](const auto& t) {
             EXPECT_EQ(t.bytes[cityAt(250) + 42], 'C');
             EXPECT_EQ(t.slot(1), 77);
         }},
        {"two slots", [](auto& t) { t.setSlot(4, 12); }, [](auto& t) { t.setSlot(5, 13); }, 0,
         [](const auto& t) {
             EXPECT_EQ(t.slot(4), 12);
             EXPECT_EQ(t.slot(5), 13);
         }},
        {"one city both", [](auto& t) { t.bytes[cityAt(9)] = 'M'; },
         [](auto& t) { t.bytes[cityAt(9) + 1] = 'T'; }, rules::kChangedElsewhere, nullptr},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        drive.write("cityzone.db", cityFile());
        rules::CityFileCopy first, second;
        ASSERT_EQ(first.load(files, kCities), rules::CityFileRead::kWhole);
        ASSERT_EQ(second.load(files, kCities), rules::CityFileRead::kWhole);
        c.theirs(second.table);
        ASSERT_EQ(second.save(files, kCities).error, 0);
        const Bytes theirs = drive.read("cityzone.db");
        c.mine(first.table);
        // Copied before saving, because a save that merges also brings the other side's changes
        // into first.table.
        const rules::CityTable mine = first.table;
        ASSERT_EQ(first.save(files, kCities).error, c.error);
        if (c.error != 0) {
            EXPECT_EQ(drive.read("cityzone.db"), theirs) << "a refused save wrote";
            // Said once, the next save puts this run's city over theirs.
            ASSERT_EQ(first.save(files, kCities).error, 0);
            // The whole file can be compared with this run's table because the other side changed
            // nothing but city 9, the city being saved over.
            EXPECT_EQ(drive.read("cityzone.db"),
                      Bytes(mine.bytes.begin(), mine.bytes.begin() + rules::kCityFileSize));
            continue;
        }
        rules::CityTable onDisk;
        ASSERT_EQ(rules::readCityFile(files, kCities, onDisk), rules::CityFileRead::kWhole);
        c.check(onDisk);
        // The table must match the disk after a merge, so that the copy shows the other run's
        // cities too.
        EXPECT_EQ(onDisk.bytes, first.table.bytes) << "the copy holds what it wrote";
        EXPECT_EQ(drive.read("cityzone.db").size(), rules::kCityFileSize);
    }
}

// The rules file is not split into parts, so a change on each side is a conflict wherever it lies.
// The SavedFile filled by the read carries what the save compares with, and must travel with its
// record.
TEST_F(TwoInstances, TheRulesFileIsOneRecord) {
    rules::RulesRecord initial = rules::RulesRecord::initial();
    ASSERT_EQ(rules::writeRules(files, "C:\\localdst.db", initial).error, 0);
    rules::RulesRecord first, second;
    rules::SavedFile firstRead, secondRead;
    ASSERT_EQ(rules::readRules(files, "C:\\localdst.db", first, firstRead), rules::kRead);
    ASSERT_EQ(rules::readRules(files, "C:\\localdst.db", second, secondRead), rules::kRead);
    second.setWord(3, 11);
    ASSERT_EQ(rules::writeRules(files, "C:\\localdst.db", second, secondRead).error, 0);
    // This run changed nothing: theirs stays, and the record shows it.
    rules::RulesRecord unchanged = first;
    // The read state is copied along with the record, so that this save leaves firstRead as it
    // was, still holding the old file for the conflict below.
    rules::SavedFile unchangedRead = firstRead;
    ASSERT_EQ(rules::writeRules(files, "C:\\localdst.db", unchanged, unchangedRead).error, 0);
    EXPECT_EQ(unchanged.word(3), 11);
    // This run changed the rule too: said, then saved over theirs.
    first.setWord(3, 4);
    EXPECT_EQ(rules::writeRules(files, "C:\\localdst.db", first, firstRead).error,
              rules::kChangedElsewhere);
    rules::RulesRecord onDisk;
    rules::readRules(files, "C:\\localdst.db", onDisk);
    // The refused write must leave the other run's hour on disk; only the repeated call with the
    // same firstRead puts 4 there.
    EXPECT_EQ(onDisk.word(3), 11);
    ASSERT_EQ(rules::writeRules(files, "C:\\localdst.db", first, firstRead).error, 0);
    rules::readRules(files, "C:\\localdst.db", onDisk);
    EXPECT_EQ(onDisk.word(3), 4);
}

TEST(SaveFailureLine, NamesTheHostsReasonWhereItFits) {
    struct Case {
        int error;
        const char* reason;
        const char* line;
    };
    // The general wording fills the 80 columns exactly: 32 characters before the reason, 22 for
    // "disk full or read-only" and 26 after it. A longer reason such as the one with a path could
    // not fit. "permission denied" would fit, but it gets the general line as well, which already
    // offers read-only as a cause.
    const Case cases[] = {
        {0, "", ""},
        {29, "file too large",
         " The cities could not be saved (file too large?) [F7] retry, [Esc] leave"},
        {29, "disk full", " The cities could not be saved (disk full?) [F7] retry, [Esc] leave"},
        {5, "permission denied",
         " The cities could not be saved (disk full or read-only?) [F7] retry, [Esc] leave"},
        {29, "",
         " The cities could not be saved (disk full or read-only?) [F7] retry, [Esc] leave"},
        {5, "a link another user put in a shared folder: /tmp/s/cityzone.db",
         " The cities could not be saved (disk full or read-only?) [F7] retry, [Esc] leave"},
        {rules::kChangedElsewhere, "",
         " cityzone.db was changed by another tlv: [F7] save over it, [Esc] leave"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const std::string line = rules::citySaveFailure(c.error, c.reason);
        EXPECT_EQ(line, c.line);
        EXPECT_LE(line.size(), 80u);
    }
}

}  // namespace
