// The city file the build made from the system's tz database: its layout, and every city's rule
// and offset against the tz database itself (localtime_r under the zone's own name).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>

#include "calendar/daylight_saving.h"
#include "rules/city_file.h"

namespace rules {
namespace {

namespace fs = std::filesystem;

using calendar::DayNumber;

// The report's records of one kind, each as its tab-separated fields.
std::vector<std::vector<std::string>> reportRecords(const std::string& kind) {
    std::ifstream report(TLV_BUILT_CITY_REPORT);
    std::vector<std::vector<std::string>> records;
    for (std::string line; std::getline(report, line);) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
        // getline yields no field after a final tab, so the empty last one is added here. A city
        // whose rule governs from the start ends in such a tab, and SetUp reads that field with
        // at(6).
        if (line.ends_with('\t')) fields.emplace_back();
        if (!fields.empty() && fields[0] == kind) records.push_back(fields);
    }
    return records;
}

// One "city" record of the report. The number counts from 1 and picks the record in the table;
// since stays 0 when the rule holds from the start, so the comparisons with it then skip no moment
// the tests probe.
struct BuiltCity {
    int number;
    std::string zone;
    time_t since = 0;  // a rule that starts later than the tz database's year: from then on
};

// Loads the city file and its report anew for each test, and puts TZ back afterwards, because the
// offset test points it at one zone after another.
class BuiltCityFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ifstream in(TLV_BUILT_CITY_FILE, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        size = bytes.size();
        // The copy stops at the shorter of file and table, so a file of the wrong length cannot
        // overrun the table; size keeps the real length for Layout to check.
        std::copy_n(bytes.begin(), std::min(bytes.size(), table.bytes.size()), table.bytes.begin());
        // "city  7  NAME OF CITY  -7.00  DST  America/Vancouver  [2026-11-01 09:00 UTC]"
        for (const auto& fields : reportRecords("city")) {
            BuiltCity city{std::stoi(fields.at(1)), fields.at(5)};
            if (!fields.at(6).empty()) {
                tm at{};
                std::istringstream(fields[6]) >> std::get_time(&at, "%Y-%m-%d %H:%M");
                // timegm takes the fields as UTC, whatever TZ says; mktime would shift them by the
                // local offset.
                city.since = timegm(&at);
            }
            cities.push_back(city);
        }
        // "release  2026f  /usr/share/zoneinfo  2026  2040": the years the build checked.
        const auto release = reportRecords("release");
        // A report that cannot be opened gives no records, so it ends here, before the years are
        // read from it.
        ASSERT_EQ(release.size(), 1u);
        firstYear = std::stoi(release[0].at(3));
        lastYear = std::stoi(release[0].at(4));
        const char* tz = std::getenv("TZ");
        if (tz) saved = tz;
    }
    void TearDown() override {
        if (saved.empty())
            unsetenv("TZ");
        else
            setenv("TZ", saved.c_str(), 1);
        // The C library keeps the zone it last loaded, so changing the variable alone is not
        // enough.
        tzset();
    }
    static time_t toTime(DayNumber utc) {
        // Multiplied before it is divided, so the part of a day survives: a day and a half after
        // 1970-01-01 00:00 gives 129600 seconds, not 86400.
        return static_cast<time_t>((utc - calendar::dayNumberOf(1970, 1, 1)) * 86400 /
                                   calendar::kOneDay);
    }
    static DayNumber dayNumberOfUtc(time_t t) {
        tm u{};
        gmtime_r(&t, &u);
        return calendar::dayNumberOf(u.tm_year + 1900, u.tm_mon + 1, u.tm_mday, u.tm_hour, u.tm_min,
                                     u.tm_sec);
    }
    static DayNumber localDayNumber(time_t t, tm& local) {
        // Fills the caller's tm as well, which carries the offset in tm_gmtoff. The zone is the
        // one last set through TZ and tzset.
        localtime_r(&t, &local);
        return calendar::dayNumberOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                     local.tm_hour, local.tm_min, local.tm_sec);
    }

    std::size_t size = 0;
    int firstYear = 0, lastYear = 0;
    CityTable table;
    std::vector<BuiltCity> cities;
    std::string saved;
};

TEST_F(BuiltCityFile, Layout) {
    // Fatal, since after a wrong length the checks below would read a partly filled or cut table.
    ASSERT_EQ(size, kCityFileSize);
    ASSERT_GE(cities.size(), 100u);
    for (int slot = 1; slot <= kSlots; ++slot) {
        EXPECT_GE(table.slot(slot), 1);
        EXPECT_LE(table.slot(slot), static_cast<int>(cities.size()));
    }
    std::string previous;
    for (const auto& city : cities) {
        const auto record = table.city(city.number);
        const std::string name = record.name();
        // Strictly greater, so two equal names fail as well as two out of order.
        EXPECT_GT(name, previous) << "sorted by name";
        previous = name;
        EXPECT_NE(name[0], ' ');
        EXPECT_TRUE(record.observe() == 'Y' || record.observe() == 'N') << name;
        EXPECT_LE(record.offset(), 1300) << name;
        // The second change's words lie five after the first's: 0 and 5, 1 and 6, 2 and 7 share a
        // range.
        for (int w : {0, 5}) EXPECT_TRUE(record.rule(w) >= 1 && record.rule(w) <= 12) << name;
        for (int w : {1, 6}) EXPECT_TRUE(record.rule(w) >= 1 && record.rule(w) <= 5) << name;
        for (int w : {2, 7}) EXPECT_TRUE(record.rule(w) >= 1 && record.rule(w) <= 7) << name;
    }
    EXPECT_NE(std::find_if(cities.begin(), cities.end(),
                           [](const BuiltCity& c) { return c.zone == "Etc/UTC"; }),
              cities.end());
}

TEST_F(BuiltCityFile, EveryCityKeepsItsZonesOffsetAndChangeInstants) {
    int changesChecked = 0;
    for (const auto& city : cities) {
        const rules::CityRecord record = table.city(city.number);
        // The zone as the tz database the file was built from has it, whatever TZDIR says.
        setenv("TZ", (":" + (fs::path(TLV_BUILT_ZONEINFO) / city.zone).string()).c_str(), 1);
        tzset();
        // The standard offset: the zone's offset at a moment the record calls standard time.
        for (int month : {1, 7}) {
            // A middle of January and a middle of July, so that a zone with summer time on either
            // side of the equator has one of them in standard time.
            const DayNumber utc = calendar::dayNumberOf(firstYear, month, 15, 12, 0);
            if (toTime(utc) < city.since) continue;
            DayNumber local = 0;
            if (calendar::TZENDDST(record.clock(), utc, local) != 0) continue;
            tm t{};
            localDayNumber(toTime(utc), t);
            // The record counts hundredths of an hour, 36 seconds each: -700 gives -25200, seven
            // hours behind UTC.
            EXPECT_EQ(t.tm_gmtoff, record.offset() * 36) << city.zone;
        }
        if (!record.observes()) continue;
        const DayNumber offset = calendar::offsetAsDayNumber(record.offset());
        for (int year = firstYear; year <= lastYear; ++year) {
            const auto changes = calendar::changeMoments(record, year);
            // The beginning is given in standard time and the end in daylight time, hence the
            // extra hour taken off the end. At -5.00, changes at 02:00 local fall at 07:00 UTC and
            // at 06:00 UTC.
            const time_t begin = toTime(changes.begin - offset);
            const time_t end = toTime(changes.end - offset - calendar::kOneHour);
            struct Probe {
                time_t at;
                int code;
            };
            // Two minutes either side of each change, but the last probe waits an hour more. With
            // an end at 02:00, local times from 01:00 to 02:00 come twice; 01:58 must be read back
            // as daylight time, so standard time is probed at 02:02, which comes once.
            for (const Probe& p : {Probe{begin - 120, 0}, Probe{begin + 120, 4},
                                   Probe{end - 120, 4}, Probe{end + 3600 + 120, 0}}) {
                if (p.at < city.since) continue;
                tm t{};
                const DayNumber theirs = localDayNumber(p.at, t);
                DayNumber ours = 0;
                EXPECT_EQ(calendar::TZENDDST(record.clock(), dayNumberOfUtc(p.at), ours), p.code)
                    << city.zone << " " << year;
                EXPECT_LE(std::llabs(ours - theirs), 3) << city.zone << " " << year;
                DayNumber utc = 0;
                // The way back starts from the system's local time, not from ours, so an error in
                // the first conversion cannot hide one in the second.
                EXPECT_EQ(calendar::TZ_GET_ZULU(record.clock(), utc, theirs), p.code)
                    << city.zone << " " << year;
                EXPECT_LE(std::llabs(utc - dayNumberOfUtc(p.at)), 3) << city.zone << " " << year;
                ++changesChecked;
            }
        }
    }
    // Keeps the test from passing on skipped probes. A city gives at most four a year, so 2026 to
    // 2040 gives 60, and more than 1000 takes at least 17 cities.
    EXPECT_GT(changesChecked, 1000);
}

// The list of cities in the repository against the file and the report: every line is a city
// of the file or is reported with its reason; names are unique; a city without daylight time
// shows the program's default rule, not one it might be taken to follow.
TEST_F(BuiltCityFile, EveryListedCityIsInTheFileOrReported) {
    std::set<std::string> reported;
    for (const auto& fields : reportRecords("left out")) reported.insert(fields.at(2));
    std::set<std::string> inFile;
    for (const auto& city : cities) {
        const std::string name = table.city(city.number).name();
        // Names are padded with blanks in the record; only the trailing ones are cut, so NEW DELHI
        // keeps its inner blank and matches the list. insert reports false for a name already
        // there.
        EXPECT_TRUE(inFile.insert(name.substr(0, name.find_last_not_of(' ') + 1)).second)
            << "twice: " << name;
    }
    EXPECT_EQ(cities.size(), static_cast<std::size_t>(kCities));
    std::ifstream list(TLV_CITY_LIST);
    int listed = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        ++listed;
        // Two blanks end the name, so a single blank may stand inside it, as in ST JOHN'S.
        const std::string name = line.substr(0, line.find("  "));
        const bool there = inFile.count(name) != 0;
        const bool saidWhy = reported.count(name) != 0;
        // Exactly one of the two must hold: a city both kept and reported fails like one that is
        // neither.
        EXPECT_TRUE(there != saidWhy)
            << name
            << (there ? " is in the file and reported" : " is neither in the file nor reported");
    }
    EXPECT_GE(listed, kCities);
    for (const char* name :
         {"BEIJING", "NEW DELHI", "MUMBAI", "WARSAW", "KYIV", "BUDAPEST", "STOCKHOLM", "AMSTERDAM",
          "WASHINGTON", "OTTAWA", "BRASILIA", "ADDIS ABABA", "ST JOHN'S", "MEXICO CITY"})
        EXPECT_EQ(inFile.count(name), 1u) << name;
    for (const auto& city : cities) {
        const auto record = table.city(city.number);
        if (record.observes()) continue;
        const std::int16_t kDefault[10] = {4, 1, 1, 2, 0, 10, 5, 1, 2, 0};
        for (int w = 0; w < 10; ++w) EXPECT_EQ(record.rule(w), kDefault[w]) << record.name();
    }
}

}  // namespace
}  // namespace rules
