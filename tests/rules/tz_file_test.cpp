// Our reader of compiled zones (TZif) on zones zic compiled from the tests' tz sources, on
// versions and damage made from them byte by byte, and on files no zone file can be.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "calendar/day_number.h"
#include "calendar/unix_time.h"
#include "rules/tzdata/tz_database.h"
#include "rules/tzdata/tz_file.h"
#include "support/temp_home.h"

namespace rules {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Reads the whole compiled zone in binary mode, so that tests can alter single bytes of a valid
// file.
Bytes zoneBytes(const std::string& zone) {
    std::ifstream in(fs::path(TLV_TEST_TZ) / zone, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), {});
}

// Counts are stored with the high byte first: 0, 0, 7, 207 gives 7 * 256 + 207 = 1999. The bytes
// are widened to unsigned before shifting, so a high byte above 127 does not reach the sign bit of
// an int. The four bytes from at must lie inside the array.
std::uint32_t countAt(const Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}
// The inverse of countAt, again high byte first: 1999 is written as 0, 0, 7, 207.
void setCount(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Where the second header starts: after the 32-bit header and its block.
std::size_t secondHeaderAt(const Bytes& bytes) {
    const std::uint32_t isUt = countAt(bytes, 20), isStd = countAt(bytes, 24),
                        leaps = countAt(bytes, 28), times = countAt(bytes, 32),
                        types = countAt(bytes, 36), chars = countAt(bytes, 40);
    // In the 32-bit block a transition takes 5 bytes (a 4-byte time and a 1-byte type index), a
    // type 6 and a leap second 8. With 2 transitions, 2 types, 8 name characters and nothing else,
    // the second header starts at 44 + 10 + 12 + 8 = 74.
    return 44 + times * 5 + types * 6 + chars + leaps * 8 + isStd + isUt;
}

// The date and time are taken as UTC, so expected moments do not depend on the host's own zone.
std::int64_t utcOf(int year, int month, int day, int hour, int minute) {
    return calendar::unixOfDayNumber(calendar::dayNumberOf(year, month, day, hour, minute));
}

TEST(TzFile, CompiledZonesGiveTheirClocks) {
    struct Case {
        const char* zone;
        std::int64_t at;
        int offset;  // seconds east
        bool daylight;
    };
    // Pairs of rows one minute apart pin the moment of a change, as in London in 2090 at 0:59 and
    // 1:00. Vancouver has -7 hours both with and without daylight time, so the flag cannot be
    // worked out from the offset. Lord Howe's shift is half an hour, 39600 against 37800 seconds,
    // with daylight time in January.
    const Case cases[] = {
        {"Europe/London", utcOf(2026, 7, 1, 12, 0), 3600, true},
        {"Europe/London", utcOf(2026, 1, 1, 12, 0), 0, false},
        // Past the transitions zic lists (2037): the footer's rule.
        {"Europe/London", utcOf(2090, 7, 1, 12, 0), 3600, true},
        {"Europe/London", utcOf(2090, 3, 26, 0, 59), 0, false},
        {"Europe/London", utcOf(2090, 3, 26, 1, 0), 3600, true},
        {"America/Vancouver", utcOf(2026, 7, 1, 12, 0), -7 * 3600, true},
        {"America/Vancouver", utcOf(2026, 10, 31, 12, 0), -7 * 3600, true},
        {"America/Vancouver", utcOf(2027, 1, 15, 12, 0), -7 * 3600, false},
        {"America/Vancouver", utcOf(2026, 1, 15, 12, 0), -8 * 3600, false},
        {"Africa/Casablanca", utcOf(2026, 2, 15, 1, 59), 3600, false},
        {"Africa/Casablanca", utcOf(2026, 2, 15, 2, 0), 0, false},
        {"Asia/Tokyo", utcOf(2050, 1, 1, 0, 0), 9 * 3600, false},
        {"Australia/Lord_Howe", utcOf(2026, 1, 1, 0, 0), 11 * 3600, true},
        {"Australia/Lord_Howe", utcOf(2026, 7, 1, 0, 0), 10 * 3600 + 1800, false},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto data = readZone(TLV_TEST_TZ, c.zone, why);
        ASSERT_TRUE(data) << c.zone << ": " << why;
        // Version 2 or later is needed for the rows beyond the listed transitions, because a
        // version 1 file has no footer to supply a rule.
        EXPECT_GE(data->file.version, 2) << c.zone;
        const LocalTime local = data->clock().at(c.at);
        EXPECT_EQ(local.utcOffset, c.offset) << c.zone << " at " << c.at;
        EXPECT_EQ(local.daylight, c.daylight) << c.zone << " at " << c.at;
    }
}

TEST(TzFile, EveryVersionReads) {
    const Bytes london = zoneBytes("Europe/London");
    const std::size_t second = secondHeaderAt(london);
    struct Case {
        std::uint8_t versionByte;
        int version;
        bool only32Bits;
    };
    // A version 1 file is made by cutting the London file where the second header starts, which
    // drops the 64-bit data and the footer together.
    for (const Case c :
         {Case{0, 1, true}, Case{'2', 2, false}, Case{'3', 3, false}, Case{'4', 4, false}}) {
        Bytes bytes = london;
        bytes[4] = c.versionByte;
        // Both headers carry the version, and a file whose two differ is refused, so the bytes are
        // changed together. In the cut file this byte disappears with the resize.
        bytes[second + 4] = c.versionByte;
        if (c.only32Bits) bytes.resize(second);
        std::string why;
        const auto file = parseTzFile(bytes, why);
        ASSERT_TRUE(file) << c.version << ": " << why;
        EXPECT_EQ(file->version, c.version);
        EXPECT_EQ(file->footer.empty(), c.only32Bits) << c.version;
        EXPECT_FALSE(file->transitions.empty()) << c.version;
        // The clock gets no rule here. July 2030 lies before the end of the listed transitions, so
        // they alone must give 3600, in the 32-bit data as well.
        const ZoneClock clock(*file, std::nullopt);
        EXPECT_EQ(clock.at(utcOf(2030, 7, 1, 0, 0)).utcOffset, 3600) << c.version;
    }
}

TEST(TzFile, DamagedFilesAreRefusedWithTheReason) {
    const Bytes good = zoneBytes("America/Vancouver");
    // Found on the undamaged file, because secondHeaderAt works from the counts that some cases
    // overwrite.
    const std::size_t second = secondHeaderAt(good);
    struct Case {
        const char* what;
        void (*damage)(Bytes&, std::size_t second);
        const char* why;
    };
    // Plain offsets such as 24, 32 and 36 are counts in the first header; the same offsets added
    // to s are those of the second. The two oversized transition counts take different paths: 1999
    // is accepted as a count but needs more bytes than there are, while 0xFFFFFFFF is refused as a
    // count. A single standard flag is wrong because flags must be given for every type or for
    // none.
    const Case cases[] = {
        {"bad magic", [](Bytes& b, std::size_t) { b[0] = 'X'; }, "no TZif mark"},
        {"unknown version", [](Bytes& b, std::size_t) { b[4] = '9'; }, "unknown version"},
        {"header only", [](Bytes& b, std::size_t) { b.resize(30); }, "shorter than"},
        {"cut in the 32-bit part", [](Bytes& b, std::size_t) { b.resize(100); }, "cut short"},
        {"cut in the 64-bit part", [](Bytes& b, std::size_t s) { b.resize(s + 60); }, "cut short"},
        {"cut in the footer", [](Bytes& b, std::size_t) { b.resize(b.size() - 1); },
         "footer does not end"},
        {"no footer", [](Bytes& b, std::size_t) { b.back() = 'X', b.push_back('X'); },
         "footer does not end"},
        {"transitions beyond the file", [](Bytes& b, std::size_t) { setCount(b, 32, 1999); },
         "cut short"},
        {"transitions beyond any zone", [](Bytes& b, std::size_t) { setCount(b, 32, 0xFFFFFFFF); },
         "more entries"},
        {"types beyond any zone", [](Bytes& b, std::size_t s) { setCount(b, s + 36, 100000); },
         "more entries"},
        {"no types", [](Bytes& b, std::size_t) { setCount(b, 36, 0); }, "do not fit"},
        {"standard flags for some types", [](Bytes& b, std::size_t) { setCount(b, 24, 1); },
         "do not fit"},
        {"a transition of no type",
         [](Bytes& b, std::size_t s) {
             const std::uint32_t times = countAt(b, s + 32);
             // In the 64-bit block the type indexes follow the 8-byte times, so this is the index
             // of the first transition. The zone has fewer than 201 types, so 200 names none of
             // them.
             b[s + 44 + times * 8] = 200;
         },
         "of no type"},
        {"transitions out of order",
         [](Bytes& b, std::size_t s) {
             // Overwrites the second 8-byte time with 0, the start of 1970, which breaks the
             // rising order the times must have.
             for (int i = 0; i < 8; ++i) b[s + 44 + 8 + i] = 0;
         },
         "out of order"},
        {"two versions", [](Bytes& b, std::size_t s) { b[s + 4] = '3'; }, "differ in version"},
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        c.damage(bytes, second);
        std::string why;
        EXPECT_FALSE(parseTzFile(bytes, why)) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
}

// Each refusal must also contain the file's path, so that a user can tell which file was meant.
// The cases are told apart by their reason, since a wrong one would mean that another check had
// caught the file.
TEST(TzFile, FilesNoZoneCanBeAreRefusedAndNamed) {
    testing_support::TempDrive folder;
    const fs::path text = folder.path("rule.txt"), huge = folder.path("huge"),
                   fifo = folder.path("fifo");
    // A text file whose last line reads as a rule is still no zone.
    std::ofstream(text)
        << "# any text at all, longer than a zone header is\nEST5EDT,M3.2.0,M11.1.0\n";
    {
        // A sparse 1 GB file that begins as a zone file does: refused without reading it.
        folder.write("huge", zoneBytes("Europe/London"));
        // The start is a valid zone, so neither the mark nor the header can be the ground for
        // refusal, only the size. Extending the file leaves a hole, which takes almost no disk
        // space.
        fs::resize_file(huge, std::uintmax_t{1} << 30);
    }
    // A plain open of a FIFO for reading waits for a writer, and none comes here, so the kind of
    // file has to be settled without such a wait or the test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        fs::path file;
        const char* why;
    };
    // The last row names the folder itself, which exists but is no regular file and so gets
    // another reason than the missing one.
    const Case cases[] = {
        {text, "no TZif mark"},
        {huge, "larger than any zone file"},
        {fifo, "not a file"},
        {folder.path("none"), "no such file"},
        {folder.path(""), "not a file"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(readZoneFile(c.file, why)) << c.file;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.file << ": " << why;
        EXPECT_NE(why.find(c.file.string()), std::string::npos) << why;
    }
}

TEST(TzFile, FootersThatDoNotReadAreKeptApartFromTheTransitions) {
    Bytes bytes = zoneBytes("Europe/London");
    // The footer "GMT0BST,M3.5.0/1,M10.5.0" with its month made 13.
    const std::string footer = "\nGMT0BST,M13.5.0/1,M10.5.0\n";
    // The footer is the text between the last two newlines. Searching from the end finds that one
    // even if the same bytes occurred earlier in the binary data.
    const auto at = std::string(bytes.begin(), bytes.end()).rfind("\nGMT0BST");
    ASSERT_NE(at, std::string::npos);
    // No header count covers the footer, so it can be replaced by one of another length while the
    // data before it stays valid.
    bytes.resize(at);
    bytes.insert(bytes.end(), footer.begin(), footer.end());
    testing_support::TempDrive folder;
    folder.write("London", bytes);
    std::string why;
    const auto data = readZoneFile(folder.path("London"), why);
    ASSERT_TRUE(data) << why;
    // A bad footer does not refuse the zone: the data comes back without a rule, and ruleWhy holds
    // the reason and the file's name.
    EXPECT_FALSE(data->rule);
    EXPECT_NE(data->ruleWhy.find("a month outside 1-12"), std::string::npos) << data->ruleWhy;
    EXPECT_NE(data->ruleWhy.find("London"), std::string::npos) << data->ruleWhy;
    // Within its transitions the zone's clock stands.
    EXPECT_EQ(data->clock().at(utcOf(2030, 7, 1, 0, 0)).utcOffset, 3600);
}

// A TZ string with daylight time but no rule ("EST5EDT4") takes its changes from the tz
// database's posixrules file, as glibc does, else the United States' (M3.2.0,M11.1.0); a zone
// file's footer never does (it is the zone's own rule or none).
TEST(TzFile, DaylightTimeWithoutARuleTakesPosixrules) {
    // Both folders hold London's zone, but only one holds it under the name posixrules, so it is
    // that name that decides which changes are used.
    testing_support::TempDrive withRules, without;
    withRules.write("posixrules", zoneBytes("Europe/London"));
    without.write("Europe/London", zoneBytes("Europe/London"));
    struct Case {
        const testing_support::TempDrive* zoneinfo;
        const char* tz;
        int toDaylightMonth, toDaylightWeek, toDaylightSeconds, toStandardMonth;
    };
    // London's changes are the last Sundays of March and October, the first at 1:00, hence 3600
    // seconds. Both zones in the first two rows get the same 3600, so the time is taken as the
    // zone's own wall clock and not shifted by its offset. The American rule gives the second
    // Sunday of March at 2:00, 7200 seconds, and November.
    const Case cases[] = {
        {&withRules, "EST5EDT4", 3, 5, 3600, 10},
        {&withRules, "<+03>-3<+04>", 3, 5, 3600, 10},
        {&without, "EST5EDT4", 3, 2, 7200, 11},
        {&without, "EST5EDT", 3, 2, 7200, 11},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto zone = parsePosix(c.tz, why, defaultChanges(c.zoneinfo->root()));
        ASSERT_TRUE(zone) << c.tz << ": " << why;
        ASSERT_TRUE(zone->toDaylight && zone->toStandard) << c.tz;
        EXPECT_EQ(zone->toDaylight->month, c.toDaylightMonth) << c.tz;
        EXPECT_EQ(zone->toDaylight->week, c.toDaylightWeek) << c.tz;
        EXPECT_EQ(zone->toDaylight->seconds, c.toDaylightSeconds) << c.tz;
        EXPECT_EQ(zone->toStandard->month, c.toStandardMonth) << c.tz;
        // The string's own offsets stay.
        const UserZone user = userZoneOf(std::string(c.tz), c.zoneinfo->root());
        ASSERT_TRUE(user.clock) << c.tz;
        EXPECT_TRUE(user.notice.empty()) << user.notice;
        // Both dates lie well inside their season under either rule. For EST5EDT4 the standard
        // offset is -18000 seconds and July must give -14400; for <+03>-3<+04> they are 10800 and
        // 14400.
        EXPECT_EQ(user.clock->at(utcOf(2026, 7, 1, 12, 0)).utcOffset, zone->standardSeconds + 3600)
            << c.tz;
        EXPECT_EQ(user.clock->at(utcOf(2026, 1, 15, 12, 0)).utcOffset, zone->standardSeconds)
            << c.tz;
    }
    std::string why;
    // Without default changes as a third argument, the same string is refused, which is how a zone
    // file's footer has to be treated.
    EXPECT_FALSE(parsePosix("EST5EDT4", why));
    EXPECT_NE(why.find("daylight time without a rule"), std::string::npos) << why;
}

}  // namespace
}  // namespace rules
