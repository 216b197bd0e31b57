// The city file's builder on a small tz database of late 2026 (tests/rules/tz): zones whose rule
// changed this year keep their cities with the rule from now on, exactly 250 cities are taken in
// the list's order, and what is left out is said, and fails the build for a capital.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "calendar/daylight_saving.h"
#include "rules/tzdata/city_file_build.h"
#include "support/temp_home.h"

namespace rules {
namespace {

using calendar::DayNumber;

// The columns are split by two or more spaces, so a name such as LORD HOWE ISLAND can hold single
// ones. RAMALLAH and LORD HOWE ISLAND are there to be left out. RAMALLAH is a capital, but its
// inexpressible tag keeps that from failing the build; RABAT has the same tag and is still taken.
// The tests quote these entries by line number, so inserting or moving one shifts the numbers they
// expect.
constexpr const char* kLeadingCities =
    "UTC                Etc/UTC\n"
    "LONDON             Europe/London          capital\n"
    "TOKYO              Asia/Tokyo             capital\n"
    "RABAT              Africa/Casablanca      capital inexpressible\n"
    "HAVANA             America/Havana         capital\n"
    "RAMALLAH           Asia/Hebron            capital inexpressible\n"
    "VANCOUVER          America/Vancouver\n"
    "EDMONTON           America/Edmonton\n"
    "LORD HOWE ISLAND   Australia/Lord_Howe\n";
// Must follow the list above: the numbered cities fill the remaining 250 - 7 = 243 places, and a
// list of 240 of them yields the 247 that the failure text quotes.
constexpr int kTakenLeaders = 7;  // all but RAMALLAH and LORD HOWE ISLAND

// The leading cities and then `count` more, named in the order they are listed.
std::string cityList(int count, const std::string& leaders = kLeadingCities) {
    std::ostringstream list;
    list << "# candidates\n" << leaders;
    const char* zones[] = {"Europe/London", "Asia/Tokyo", "America/Vancouver"};
    for (int n = 1; n <= count; ++n) {
        char line[64];
        // The zones rotate by n % 3, so CITY 001 is in Asia/Tokyo and CITY 260, with 260 % 3 = 2,
        // in America/Vancouver, as the console test expects.
        std::snprintf(line, sizeof line, "CITY %03d  %s\n", n, zones[n % 3]);
        list << line;
    }
    return list.str();
}

// Turns a list into the builder's input on the test database. A line that does not parse is
// reported as a test failure here, but the input is still returned; the front() in the message is
// evaluated just on failure, when there is a problem to show.
BuildInput inputOf(const std::string& list) {
    BuildInput input;
    input.zoneinfo = TLV_TEST_TZ;
    input.homeZone = "America/Edmonton";
    input.years.first = releaseYear(input.zoneinfo, 1999);
    std::istringstream in(list);
    std::vector<std::string> problems;
    input.list = readCityList(in, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    return input;
}

// Returns the first city of that name, or null when it was left out. The pointer leads into the
// build's own vector, so the build has to outlive it.
const ChosenCity* find(const CityFileBuild& build, const std::string& name) {
    for (const auto& city : build.cities)
        if (city.listed.name == name) return &city;
    return nullptr;
}

// timegm reads the fields as UTC whatever the host's own time zone, which mktime would not. The
// fields count years from 1900 and months from 0: November 2026 is 126 and 10.
std::time_t utc(int year, int month, int day, int hour, int minute = 0) {
    tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return timegm(&t);
}

// Matches part of a line and minds the case, so the tests can quote just the telling piece of a
// message.
bool contains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
    });
}

TEST(CityFileBuild, TheTzDatabaseYearIsNow) {
    EXPECT_EQ(releaseYear(TLV_TEST_TZ, 1999), 2026);
    // 1999 is the fallback, chosen apart from the fixture's 2026 so that a release that was read
    // cannot be mistaken for one that was not.
    EXPECT_EQ(releaseYear("/nonexistent", 1999), 1999);
}

// The release is read from tzdata.zi's first line only, and only as a year and a letter.
TEST(CityFileBuild, TheReleaseYearComesFromAFirstLineOfAYearAndALetter) {
    const struct {
        const char* text;
        int year;
    } cases[] = {
        {"# version 2026f\n# This zic input file is in the public domain.\n", 2026},
        {"# version 2031a", 2031},
        {"# version 2026", 1999},   // no letter
        {"# version 26f\n", 1999},  // not a year
        {"# version 20x6f\n", 1999},
        {"# version 2026F\n", 1999},  // a release letter is lower case
        {"#version 2026f\n", 1999},
        {"\n# version 2026f\n", 1999},  // not the first line
        {"", 1999},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so the previous tzdata.zi cannot answer for this one. The
        // empty text still makes a file, of zero bytes, which is a different case from a missing
        // folder.
        testing_support::TempDrive folder;
        folder.write("tzdata.zi", std::vector<std::uint8_t>(c.text, c.text + std::strlen(c.text)));
        EXPECT_EQ(releaseYear(folder.root(), 1999), c.year) << c.text;
    }
}

TEST(CityFileBuild, FillsExactly250InTheListsOrder) {
    const CityFileBuild build = buildCityFile(inputOf(cityList(260)));
    ASSERT_TRUE(build.failures.empty()) << build.failures.front();
    ASSERT_EQ(build.cities.size(), 250u);
    // The first 250 the file can keep: the seven leaders and CITY 001-243; the rest are said.
    const int lastTaken = rules::kCities - kTakenLeaders;
    for (int n = 1; n <= 260; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "CITY %03d", n);
        // Comparing the two truth values checks both directions: CITY 243 has to be found and CITY
        // 244 has to be absent.
        EXPECT_EQ(find(build, name) != nullptr, n <= lastTaken) << name;
        if (n > lastTaken) {
            // The space and parenthesis tie the match to the whole name followed by its zone.
            EXPECT_TRUE(contains(build.leftOut, std::string(name) + " (")) << name;
        }
    }
    // Cities are numbered from 1. A blank name would mean a record the builder did not fill.
    for (int n = 1; n <= rules::kCities; ++n) {
        const std::string name = build.table.city(n).name();
        EXPECT_NE(name.find_first_not_of(' '), std::string::npos) << "city " << n << " is nameless";
    }
    // Slot 1 holds a city number, not a record, hence the two lookups. It has to lead to the home
    // zone's city, EDMONTON for America/Edmonton; just the first 8 characters are compared because
    // the stored name may carry padding.
    EXPECT_EQ(build.table.city(build.table.slot(1)).name().substr(0, 8), "EDMONTON");
}

// Each zone with its rule from the moment it governs, and the clock that rule gives, against
// the clock the zone's own definition (tests/rules/tz/tzdata.zi) says.
TEST(CityFileBuild, EachCityKeepsItsRuleFromNowOn) {
    const CityFileBuild build = buildCityFile(inputOf(cityList(260)));
    ASSERT_TRUE(build.failures.empty()) << build.failures.front();
    struct Case {
        const char* city;
        int offset;  // hundredths of an hour
        bool observes;
        std::time_t since;  // 0: the rule is the zone's from the start of 2026
    };
    // The later starts are moments in UTC. VANCOUVER's 09:00 is 2:00 on a clock at -7.00,
    // EDMONTON's 08:00 is 2:00 at -6.00, and HAVANA's 05:00 is midnight at -5.00, when its
    // daylight time begins.
    const Case cases[] = {
        {"UTC", 0, false, 0},
        {"LONDON", 0, true, 0},
        {"TOKYO", 900, false, 0},
        {"VANCOUVER", -700, false, utc(2026, 11, 1, 9)},
        {"EDMONTON", -600, false, utc(2026, 11, 1, 8)},
        {"RABAT", 0, false, utc(2026, 2, 15, 2)},
        {"HAVANA", -500, true, utc(2027, 3, 14, 5)},
    };
    for (const Case& c : cases) {
        const ChosenCity* city = find(build, c.city);
        // Stops the whole test, since the lines below dereference the pointer.
        ASSERT_NE(city, nullptr) << c.city;
        EXPECT_EQ(city->rule.record.offset(), c.offset) << c.city;
        EXPECT_EQ(city->rule.record.observes(), c.observes) << c.city;
        EXPECT_EQ(city->rule.startsLater, c.since != 0) << c.city;
        if (c.since != 0) {
            EXPECT_EQ(city->rule.since, c.since) << c.city;
        }
    }
    struct Reading {
        const char* city;
        std::time_t at;
        int hour;  // the local hour the record gives
        bool daylight;
    };
    // Noon UTC plus the offset gives the hour: HAVANA reads 12 - 5 = 7 in January and 8 with
    // daylight time in July. VANCOUVER reads 5 in both seasons, which shows that its daylight time
    // is gone.
    const Reading readings[] = {
        {"VANCOUVER", utc(2027, 1, 15, 12), 5, false}, {"VANCOUVER", utc(2027, 7, 1, 12), 5, false},
        {"EDMONTON", utc(2030, 7, 1, 12), 6, false},   {"RABAT", utc(2027, 7, 1, 12), 12, false},
        {"HAVANA", utc(2028, 1, 15, 12), 7, false},    {"HAVANA", utc(2028, 7, 1, 12), 8, true},
        {"LONDON", utc(2033, 7, 1, 12), 13, true},     {"LONDON", utc(2033, 12, 1, 12), 12, false},
    };
    for (const Reading& r : readings) {
        tm u{};
        gmtime_r(&r.at, &u);
        const DayNumber at = calendar::dayNumberOf(u.tm_year + 1900, u.tm_mon + 1, u.tm_mday,
                                                   u.tm_hour, u.tm_min, 0);
        DayNumber local = 0;
        const int code = calendar::TZENDDST(find(build, r.city)->rule.record.clock(), at, local);
        // Rounds to the nearest hour, so a local time a moment short of the hour still counts as
        // that hour: 4:59:59 plus half an hour is 5:29:59, which divides to 5. From 23:30 on this
        // would give 24, so readings should stay clear of midnight.
        const DayNumber hourOfDay =
            (local % calendar::kOneDay + calendar::kOneHour / 2) / calendar::kOneHour;
        EXPECT_EQ(hourOfDay, r.hour) << r.city << " " << r.at;
        EXPECT_EQ(code == calendar::kDaylightTime, r.daylight) << r.city << " " << r.at;
    }
}

TEST(CityFileBuild, SaysWhatItLeavesOutAndWhatStartsLater) {
    const CityFileBuild build = buildCityFile(inputOf(cityList(260)));
    const auto console = consoleLines(build);
    for (const char* part :
         {"left out: line 7: RAMALLAH (Asia/Hebron): changes its clock where its "
          "rule says nothing (2028-01-01",
          "left out: line 10: LORD HOWE ISLAND (Australia/Lord_Howe): daylight "
          "time of 30 minutes",
          "left out: line 270: CITY 260 (America/Vancouver): not taken",
          "taken with its rule from 2026-11-01 09:00 UTC on: line 8: VANCOUVER "
          "(America/Vancouver): -7.00, no daylight time",
          "taken with its rule from 2027-03-14 05:00 UTC on: line 6: HAVANA"})
        EXPECT_TRUE(contains(console, part)) << part;
    // A city whose rule already holds gets no line. The case matters here: CITY 244 is left out
    // with the zone Asia/Tokyo, which this search must not match.
    EXPECT_FALSE(contains(console, "TOKYO"));
}

TEST(CityFileBuild, CannotBeMadeWithACapitalLeftOutOrTooFewCities) {
    struct Case {
        std::string list;
        const char* failure;
    };
    const Case cases[] = {
        {cityList(260, std::string(kLeadingCities) + "LORD HOWE  Australia/Lord_Howe  capital\n"),
         "the capital line 11: LORD HOWE (Australia/Lord_Howe): daylight time of 30 minutes"},
        {cityList(260, std::string(kLeadingCities) + "ATLANTIS  Atlantic/Atlantis  capital\n"),
         "the capital line 11: ATLANTIS (Atlantic/Atlantis): the zone Atlantic/Atlantis is not"},
        {cityList(240), "only 247 cities of the list can be taken; the file holds 250"},
    };
    for (const Case& c : cases) {
        const CityFileBuild build = buildCityFile(inputOf(c.list));
        EXPECT_TRUE(contains(build.failures, c.failure)) << c.failure;
    }
}

TEST(CityList, ReadsNamesZonesAndTags) {
    std::istringstream in(
        "# a comment\n"
        "\n"
        "ST JOHN'S    America/St_Johns\n"
        "RABAT  Africa/Casablanca  capital inexpressible  \n"
        "PARIS  Europe/Paris  capital\n"
        "NOWHERE\n"
        "OSLO  Europe/Oslo  capitol\n"
        "LYON  Europe/Paris  inexpressible\n");
    std::vector<std::string> problems;
    const auto cities = readCityList(in, problems);
    ASSERT_EQ(cities.size(), 3u);
    EXPECT_EQ(cities[0].name, "ST JOHN'S");
    EXPECT_EQ(cities[0].zone, "America/St_Johns");
    EXPECT_EQ(cities[0].line, 3);
    EXPECT_FALSE(cities[0].capital);
    EXPECT_TRUE(cities[1].capital && cities[1].inexpressible);
    EXPECT_EQ(cities[1].zone, "Africa/Casablanca");
    EXPECT_TRUE(cities[2].capital && !cities[2].inexpressible);
    ASSERT_EQ(problems.size(), 3u);
    // rfind from position 0 can match at the very start alone, so this tests how the message
    // begins.
    EXPECT_EQ(problems[0].rfind("line 6:", 0), 0u);
    EXPECT_EQ(problems[1].rfind("line 7:", 0), 0u);
    EXPECT_EQ(problems[2].rfind("line 8:", 0), 0u);
}

}  // namespace
}  // namespace rules
