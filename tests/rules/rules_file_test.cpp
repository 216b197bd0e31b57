/*
 * Checks reading and writing of the 536-byte rules record on a temporary folder, through a file
 * layer that can be told to fail. The tests reach the same file two ways: by its C: path through
 * readRules and writeRules, and as raw bytes through the drive, so neither function vouches for
 * the other. A read fills the caller's record in place, even when it ends in a marker error, while
 * a failed write has to leave the old file as it was.
 */
#include "rules/rules_file.h"

#include <gtest/gtest.h>

#include <numeric>

#include "platform/faulty_files.h"

#include "support/temp_home.h"

namespace rules {
namespace {

class RulesFile : public ::testing::Test {
  protected:
    // Declared before files, which is built from it; members are initialised in this order.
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
    // Byte i becomes i % 256, so 377 starts as 121 and the marker found there later can only come
    // from the write.
    std::iota(record.bytes.begin(), record.bytes.end(), 0);  // markers wrong, reserved arbitrary
    ASSERT_EQ(writeRules(files, "C:\\localdst.db", record).error, 0);
    const auto bytes = drive.read("localdst.db");
    ASSERT_EQ(bytes.size(), 536u);
    for (std::size_t at : {377u, 401u, 417u})
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + at, bytes.begin() + at + 4),
                  (std::vector<std::uint8_t>{0x0D, 0x0A, 0x1A, 0xFF}));
    EXPECT_EQ(bytes[0], 0);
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
    // The second byte of the marker at 401. Byte 381, just past the first marker, is the low byte
    // of word 0.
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
    EXPECT_EQ(record.bytes[100], ' ');
    EXPECT_EQ(record.word(0), 4);
}

TEST_F(RulesFile, AFailedWriteLeavesTheOldFileAndSaysSo) {
    RulesRecord old = RulesRecord::initial();
    ASSERT_EQ(writeRules(files, "C:\\localdst.db", old).error, 0);
    const auto before = drive.read("localdst.db");
    RulesRecord changed = RulesRecord::initial();
    changed.setWord(0, 9);
    // A fault at each step of the save, up to the rename that puts the new file in place.
    for (auto op : {platform::FileOperation::kCreate, platform::FileOperation::kWrite,
                    platform::FileOperation::kFlush, platform::FileOperation::kRename}) {
        files.injectFault(op);
        EXPECT_NE(writeRules(files, "C:\\localdst.db", changed).error, 0) << static_cast<int>(op);
        files.clearFaults();
        EXPECT_EQ(drive.read("localdst.db"), before) << static_cast<int>(op);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive.root()), {}), 1)
            << "no temporary file left behind";
    }
}

}  // namespace
}  // namespace rules
