/*
 * Runs reading, writing and damage reports of the rules file on a temporary folder standing in for
 * drive C:. The record is a byte image of the 536-byte file, with four-byte markers at 377, 401
 * and 417 and rule word 0 at byte 381. The tests therefore compare raw bytes on the drive with the
 * record's bytes, in both directions. File access goes through a layer that can be told to fail at
 * a chosen operation, which shows what a broken save leaves behind.
 */
#include "rules/rules_file.h"

#include <gtest/gtest.h>

#include <numeric>

#include "support/faulty_files.h"

#include "support/temp_home.h"

namespace rules {
namespace {

// The drive is declared first because members are built in order, and files takes the drive's list
// and root folder.
class RulesFile : public ::testing::Test {
  protected:
    testing_support::TempDrive drive;
    platform::FaultyFiles files{drive.drives(), drive.root()};
};

TEST_F(RulesFile, NoFileLeavesTheRecordAndSays4) {
    RulesRecord record = RulesRecord::initial();
    const RulesRecord before = record;
    EXPECT_EQ(readRules(files, "C:\\localdst.db", record), kCannotOpen);
    EXPECT_EQ(record.bytes, before.bytes);
}

TEST_F(RulesFile, WriteAlwaysPutsTheMarkersAndCarriesTheReservedBytes) {
    RulesRecord record;
    std::iota(record.bytes.begin(), record.bytes.end(), 0);  // markers wrong, reserved arbitrary
    ASSERT_EQ(writeRules(files, "C:\\localdst.db", record).error, 0);
    const auto bytes = drive.read("localdst.db");
    ASSERT_EQ(bytes.size(), 536u);
    // The counting pattern alone would put 377 % 256 = 121 at the first of these places, so
    // finding the marker shows that the write sets it whatever the record held.
    for (std::size_t at : {377u, 401u, 417u})
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + at, bytes.begin() + at + 4),
                  (std::vector<std::uint8_t>{0x0D, 0x0A, 0x1A, 0xFF}));
    EXPECT_EQ(bytes[0], 0);
    // These bytes border the markers: 376 is the last before the first one (376 % 256 = 120), 405
    // the first after the second. Both keep the pattern, so the write touches no neighbour of a
    // marker.
    EXPECT_EQ(bytes[376], 376 % 256);
    EXPECT_EQ(bytes[405], 405 % 256);
    EXPECT_EQ(bytes[535], 535 % 256);
    RulesRecord back = RulesRecord::initial();
    EXPECT_EQ(readRules(files, "C:\\localdst.db", back), kRead);
    EXPECT_EQ(std::vector<std::uint8_t>(back.bytes.begin(), back.bytes.end()), bytes);
}

TEST_F(RulesFile, AWrongMarkerSays12AndKeepsWhatWasRead) {
    RulesRecord record = RulesRecord::initial();
    std::vector<std::uint8_t> bytes(record.bytes.begin(), record.bytes.end());
    // Byte 402 is the second byte of the marker at 401, and byte 381 the low byte of rule word 0,
    // so the month reads as 7. The bad result does not undo the read: both values stay in the
    // record.
    bytes[402] = 'x';
    bytes[381] = 7;
    drive.write("localdst.db", bytes);
    EXPECT_EQ(readRules(files, "C:\\localdst.db", record), kBadMarker);
    EXPECT_EQ(record.bytes[402], 'x');
    EXPECT_EQ(record.word(0), 7);
}

TEST_F(RulesFile, AShortFileFillsOnlyWhatItHolds) {
    RulesRecord record = RulesRecord::initial();
    drive.write("localdst.db", std::vector<std::uint8_t>(100, 'z'));
    EXPECT_EQ(readRules(files, "C:\\localdst.db", record), kRead);  // the markers were in place
    EXPECT_EQ(record.bytes[99], 'z');
    // From byte 100 on, the record keeps what it held before the read: a space here, and month 4
    // in word 0.
    EXPECT_EQ(record.bytes[100], ' ');
    EXPECT_EQ(record.word(0), 4);
}

// The damage the text options name, as ZONE-FIX would refuse the file: its size, a marker,
// and each rule word at the edges of its range.
TEST_F(RulesFile, ItsDamageInWords) {
    struct Case {
        const char* what;
        std::size_t size;
        int word, value;  // a rule word set (-1: none)
        const char* damage;
    };
    // Words 0-4 describe the change to daylight time and 5-9 the change back, each as month, week,
    // weekday, hour and minute; word 7 is thus the second weekday.
    const Case cases[] = {
        {"whole", 536, -1, 0, ""},
        {"empty", 0, -1, 0, "it is empty"},
        {"short", 535, -1, 0, "it is 535 bytes, not 536"},
        {"long", 537, -1, 0, "it is 537 bytes, not 536"},
        {"month 12", 536, 0, 12, ""},
        {"month 13", 536, 0, 13, "the month of the change to daylight time is 13, not 1-12"},
        {"month 0", 536, 0, 0, "the month of the change to daylight time is 0, not 1-12"},
        {"week 6", 536, 1, 6, "the week of the change to daylight time is 6, not 1-5"},
        {"weekday 8", 536, 7, 8, "the weekday of the change back is 8, not 1-7"},
        {"minute 99", 536, 9, 99, ""},
        {"minute -1", 536, 9, -1, "the minute of the change back is -1, not 0-99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RulesRecord record = RulesRecord::initial();
        if (c.word >= 0) record.setWord(c.word, static_cast<std::int16_t>(c.value));
        std::vector<std::uint8_t> bytes(record.bytes.begin(), record.bytes.end());
        // Cutting to 535 or adding one 'x' leaves markers and words intact, so only the size can
        // be reported.
        bytes.resize(c.size, 'x');
        drive.write("localdst.db", bytes);
        EXPECT_EQ(rulesFileDamage(files, "C:\\localdst.db"), c.damage);
    }
    RulesRecord record = RulesRecord::initial();
    std::vector<std::uint8_t> bytes(record.bytes.begin(), record.bytes.end());
    bytes[417] = 'x';
    drive.write("localdst.db", bytes);
    EXPECT_EQ(rulesFileDamage(files, "C:\\localdst.db"), "a marker is wrong");
    std::filesystem::remove(drive.path("localdst.db"));
    EXPECT_EQ(rulesFileDamage(files, "C:\\localdst.db"), "");  // missing is no damage
}

TEST_F(RulesFile, AFailedWriteLeavesTheOldFileAndSaysSo) {
    RulesRecord old = RulesRecord::initial();
    ASSERT_EQ(writeRules(files, "C:\\localdst.db", old).error, 0);
    const auto before = drive.read("localdst.db");
    RulesRecord changed = RulesRecord::initial();
    changed.setWord(0, 9);
    for (auto op : {platform::FileOperation::kCreate, platform::FileOperation::kWrite,
                    platform::FileOperation::kFlush, platform::FileOperation::kRename}) {
        files.injectFault(op);
        EXPECT_NE(writeRules(files, "C:\\localdst.db", changed).error, 0) << static_cast<int>(op);
        // Faults are cleared each round, so the next round fails at its own operation alone.
        files.clearFaults();
        EXPECT_EQ(drive.read("localdst.db"), before) << static_cast<int>(op);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive.root()), {}), 1)
            << "no temporary file left behind";
    }
}

}  // namespace
}  // namespace rules
