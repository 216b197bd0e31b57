// The city file's builder on a small tz database of late 2026 (tests/rules/tz): zones whose rule
// changed this year keep their cities with the rule from now on, exactly 250 cities are taken in
// the list's order, and what is left out (a city, a capital, an alias) is said, never failing
// the build; and on whole releases shaped as 2025b, 2026b and 2026f with the real city list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

BuildInput inputOf(const std::string& list) {
    BuildInput input;
    input.zoneinfo = TLV_TEST_TZ;
    input.homeZone = "America/Edmonton";
    input.release = releaseName(input.zoneinfo).value_or("");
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
    EXPECT_EQ(releaseName(TLV_TEST_TZ), "2026c");
    EXPECT_EQ(releaseYear(TLV_TEST_TZ, 1999), 2026);
    EXPECT_EQ(releaseYear("/nonexistent", 1999), 1999);
    EXPECT_EQ(releaseName("/nonexistent"), std::nullopt);
}

// The release is read from +VERSION, else from tzdata.zi's first line, and only as a year and a
// letter (and what a build from the tz repository adds after a hyphen).
TEST(CityFileBuild, TheReleaseComesFromVersionElseTheFirstLineOfTzdata) {
    const struct {
        const char* version;  // +VERSION, or nullptr for none
        const char* text;     // tzdata.zi
        const char* release;  // "" for none
    } cases[] = {
        {nullptr, "# version 2026f\n# This zic input file is in the public domain.\n", "2026f"},
        {nullptr, "# version 2031a", "2031a"},
        {nullptr, "# version 2026f-12-g0123abc\n", "2026f-12-g0123abc"},
        {nullptr, "# version 2026", ""},   // no letter
        {nullptr, "# version 26f\n", ""},  // not a year
        {nullptr, "# version 20x6f\n", ""},
        {nullptr, "# version 2026F\n", ""},  // a release letter is lower case
        {nullptr, "# version 2026fx\n", ""},
        {nullptr, "#version 2026f\n", ""},
        {nullptr, "\n# version 2026f\n", ""},  // not the first line
        {nullptr, "", ""},
        {"2027a\n", "# version 2026f\n", "2027a"},  // +VERSION first
        {"2027a", "", "2027a"},
        {"unknown\n", "# version 2026f\n", "2026f"},  // a +VERSION that names none
    };
    for (const auto& c : cases) {
        testing_support::TempDrive folder;
        folder.write("tzdata.zi", std::vector<std::uint8_t>(c.text, c.text + std::strlen(c.text)));
        if (c.version)
            folder.write("+VERSION",
                         std::vector<std::uint8_t>(c.version, c.version + std::strlen(c.version)));
        EXPECT_EQ(releaseName(folder.root()).value_or(""), c.release) << c.text;
        const int year = *c.release ? std::atoi(std::string(c.release, 4).c_str()) : 1999;
        EXPECT_EQ(releaseYear(folder.root(), 1999), year) << c.text;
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
        EXPECT_EQ(find(build, name) != nullptr, n <= lastTaken) << name;
        if (n > lastTaken) {
            EXPECT_TRUE(contains(consoleLines(build), std::string(name) + " (")) << name;
        }
    }
    for (int n = 1; n <= rules::kCities; ++n) {
        const std::string name = build.table.city(n).name();
        EXPECT_NE(name.find_first_not_of(' '), std::string::npos) << "city " << n << " is nameless";
    }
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
         {"left out: the capital line 7: RAMALLAH (Asia/Hebron): changes its clock where its "
          "rule says nothing (2028-01-01",
          "left out: line 10: LORD HOWE ISLAND (Australia/Lord_Howe): daylight "
          "time of 30 minutes",
          "left out: line 270: CITY 260 (America/Vancouver): not taken",
          "taken with its rule from 2026-11-01 09:00 UTC on: line 8: VANCOUVER "
          "(America/Vancouver): -7.00, no daylight time",
          "taken with its rule from 2027-03-14 05:00 UTC on: line 6: HAVANA"})
        EXPECT_TRUE(contains(console, part)) << part;
    EXPECT_FALSE(contains(console, "TOKYO"));
}

// A capital the file cannot keep is left out like any city, said on the console and noted in
// the zone list (for tlv --cities); the file is made all the same.
TEST(CityFileBuild, ACapitalLeftOutIsSaidAndNoted) {
    struct Case {
        std::string extra;  // a capital after the leading cities
        const char* zone;
        const char* said;
    };
    const Case cases[] = {
        {"LORD HOWE  Australia/Lord_Howe  capital\n", "Australia/Lord_Howe",
         "left out: the capital line 11: LORD HOWE (Australia/Lord_Howe): daylight time of 30 "
         "minutes"},
        {"ATLANTIS  Atlantic/Atlantis  capital\n", "Atlantic/Atlantis",
         "left out: the capital line 11: ATLANTIS (Atlantic/Atlantis): the zone "
         "Atlantic/Atlantis is not"},
    };
    for (const Case& c : cases) {
        const BuildInput input = inputOf(cityList(260, std::string(kLeadingCities) + c.extra));
        const CityFileBuild build = buildCityFile(input);
        EXPECT_TRUE(build.failures.empty()) << c.said;
        EXPECT_EQ(build.cities.size(), 250u) << c.said;
        EXPECT_TRUE(contains(consoleLines(build), c.said)) << c.said;
        const ZonesFileNotes notes = zonesFileNotes(zonesFileOf(build, input));
        const auto noted =
            std::find_if(notes.capitalsOut.begin(), notes.capitalsOut.end(),
                         [&](const LeftOutCity& out) { return out.listed.zone == c.zone; });
        ASSERT_NE(noted, notes.capitalsOut.end()) << c.said;
        EXPECT_TRUE(contains(consoleLines(build), "the capital line 11: " + noted->listed.name +
                                                      " (" + c.zone + "): " + noted->why))
            << noted->why;
        // RAMALLAH, a capital the list knows the file cannot keep, is noted as well.
        EXPECT_TRUE(
            std::any_of(notes.capitalsOut.begin(), notes.capitalsOut.end(),
                        [](const LeftOutCity& out) { return out.listed.name == "RAMALLAH"; }));
        EXPECT_EQ(notes.release, "2026c");
    }
}

// A list that cannot fill 250 places leaves the last ones empty, for the user's cities (no name,
// the default rule, no daylight time), and says so; only a folder that gives no city fails.
TEST(CityFileBuild, TooFewCitiesLeaveEmptyPlacesAndNoTzDatabaseFails) {
    const CityFileBuild build = buildCityFile(inputOf(cityList(240)));
    ASSERT_TRUE(build.failures.empty()) << build.failures.front();
    EXPECT_EQ(build.cities.size(), 247u);
    EXPECT_EQ(build.emptyPlaces, 3);
    for (int n = 248; n <= rules::kCities; ++n) {
        const CityRecord place = build.table.city(n);
        EXPECT_EQ(place.name(), std::string(20, ' ')) << n;
        EXPECT_FALSE(place.observes()) << n;
        EXPECT_EQ(place.offset(), 0) << n;
        for (int w = 0; w < calendar::kRuleWords; ++w)
            EXPECT_EQ(place.rule(w), calendar::kDefaultRule.words[w]) << n;
    }
    EXPECT_TRUE(contains(consoleLines(build), "3 places of the file left empty"));

    BuildInput none = inputOf(cityList(10));
    none.zoneinfo = "/nonexistent";
    const CityFileBuild failed = buildCityFile(none);
    ASSERT_EQ(failed.failures.size(), 1u);
    EXPECT_NE(failed.failures[0].find("no tz database"), std::string::npos) << failed.failures[0];
}

// An alias goes with the file when its city is there and its zone keeps that city's clock;
// otherwise it is left out with the reason, and the file is made.
TEST(CityFileBuild, AnAliasOfAnotherClockOrNoCityIsLeftOut) {
    BuildInput input = inputOf(cityList(260));
    std::istringstream aliases(
        "ZULU              UTC         Etc/UTC\n"
        "GREENWICH         LONDON      Europe/London\n"
        "PACIFIC           VANCOUVER   America/Edmonton\n"
        "ATLANTEAN         ATLANTIS    Etc/UTC\n"
        "TOKIO             TOKYO       Atlantic/Atlantis\n");
    std::vector<std::string> problems;
    input.aliases = readAliases(aliases, problems);
    ASSERT_TRUE(problems.empty());
    const CityFileBuild build = buildCityFile(input);
    ASSERT_TRUE(build.failures.empty()) << build.failures.front();
    std::vector<std::string> kept;
    for (const auto& alias : build.aliases) kept.push_back(alias.alias);
    EXPECT_EQ(kept, (std::vector<std::string>{"ZULU", "GREENWICH"}));
    const struct {
        const char* alias;
        const char* why;
    } leftOut[] = {
        {"PACIFIC",
         "keeps another clock (-6.00, no daylight time) than VANCOUVER (-7.00, no "
         "daylight time)"},
        {"ATLANTEAN", "the file has no city ATLANTIS"},
        {"TOKIO", "the zone Atlantic/Atlantis is not in this tz database"},
    };
    ASSERT_EQ(build.aliasesLeftOut.size(), std::size(leftOut));
    for (std::size_t i = 0; i < std::size(leftOut); ++i) {
        EXPECT_EQ(build.aliasesLeftOut[i].alias.alias, leftOut[i].alias);
        EXPECT_EQ(build.aliasesLeftOut[i].why.rfind(leftOut[i].why, 0), 0u)
            << build.aliasesLeftOut[i].why;
    }
    EXPECT_TRUE(contains(consoleLines(build),
                         "alias left out: line 3: PACIFIC for VANCOUVER (America/Edmonton): "));
    // What the program takes: the kept ones, as the alias file writes them.
    std::istringstream written(aliasesFileOf(build));
    const auto reread = readAliases(written, problems);
    ASSERT_EQ(reread.size(), 2u);
    EXPECT_EQ(reread[1].alias, "GREENWICH");
    EXPECT_EQ(reread[1].city, "LONDON");
    EXPECT_EQ(reread[1].zone, "Europe/London");
}

// The report is for programs: a line a record, its kind first, its fields apart by tabs, the
// release first; the zone in a field of its own, whatever blanks a name holds.
TEST(CityFileBuild, TheReportIsTabSeparatedRecordsReleaseFirst) {
    const BuildInput input = inputOf(cityList(260));
    const CityFileBuild build = buildCityFile(input);
    std::istringstream report(reportOf(build, input));
    std::vector<std::vector<std::string>> records;
    for (std::string line; std::getline(report, line);) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
        if (line.ends_with('\t')) fields.emplace_back();
        records.push_back(fields);
    }
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0],
              (std::vector<std::string>{"release", "2026c", TLV_TEST_TZ, "2026", "2040"}));
    const auto find = [&](const std::string& kind, const std::string& name) {
        for (const auto& r : records)
            if (r[0] == kind && std::find(r.begin(), r.end(), name) != r.end()) return r;
        return std::vector<std::string>{};
    };
    const auto havana = find("city", "HAVANA");
    ASSERT_EQ(havana.size(), 7u);
    EXPECT_EQ(havana[3], "-5.00");
    EXPECT_EQ(havana[4], "DST");
    EXPECT_EQ(havana[5], "America/Havana");
    // Its rule governs from its first summer on the rule's own dates (tests/rules/tz: daylight
    // time kept through 2027-11-07, then Cuba's rule).
    EXPECT_EQ(havana[6], utcText(build.cities[std::stoul(havana[1]) - 1].rule.since));
    EXPECT_EQ(find("city", "TOKYO"),
              (std::vector<std::string>{"city", find("city", "TOKYO")[1], "TOKYO", "+9.00", "-",
                                        "Asia/Tokyo", ""}));
    const auto ramallah = find("left out", "RAMALLAH");
    ASSERT_EQ(ramallah.size(), 6u);
    EXPECT_EQ(ramallah[1], "7");
    EXPECT_EQ(ramallah[3], "Asia/Hebron");
    EXPECT_EQ(ramallah[4], "capital");
    EXPECT_EQ(ramallah[5].rfind("changes its clock where its rule says nothing", 0), 0u);
    const auto slots = find("slots", "slots");
    EXPECT_EQ(slots.size(), 1u + rules::kSlots);
    EXPECT_EQ(find("no city", "Australia/Lord_Howe").size(), 3u);
}

// The whole city list and its aliases on releases shaped as those Debian 12 had: each makes the
// file, with what it cannot keep left out and said. Under 2026f Edmonton keeps -06 without
// daylight time for good, so CALGARY no longer names DENVER's clock.
TEST(CityFileBuild, EveryFixtureReleaseMakesTheFile) {
    struct Case {
        const char* zoneinfo;
        const char* release;
        bool calgaryKept;
    };
    const Case cases[] = {
        {TLV_TZ_2025B, "2025b", true},
        {TLV_TZ_2026B, "2026b", true},
        {TLV_TZ_2026F, "2026f", false},
    };
    for (const Case& c : cases) {
        BuildInput input;
        input.zoneinfo = c.zoneinfo;
        input.release = releaseName(input.zoneinfo).value_or("");
        input.years.first = releaseYear(input.zoneinfo, 1999);
        input.homeZone = "Etc/UTC";
        std::vector<std::string> problems;
        std::ifstream list(TLV_CITY_LIST), aliases(TLV_CITY_ALIASES);
        input.list = readCityList(list, problems);
        input.aliases = readAliases(aliases, problems);
        ASSERT_TRUE(problems.empty()) << problems.front();
        const CityFileBuild build = buildCityFile(input);
        EXPECT_EQ(input.release, c.release);
        ASSERT_TRUE(build.failures.empty()) << c.release << ": " << build.failures.front();
        EXPECT_EQ(build.cities.size(), 250u) << c.release;
        EXPECT_FALSE(build.leftOut.empty()) << c.release;
        const bool calgary = std::any_of(build.aliases.begin(), build.aliases.end(),
                                         [](const CityAlias& a) { return a.alias == "CALGARY"; });
        EXPECT_EQ(calgary, c.calgaryKept) << c.release;
        EXPECT_EQ(build.aliases.size() + build.aliasesLeftOut.size(), input.aliases.size());
        EXPECT_EQ(zonesFileNotes(zonesFileOf(build, input)).release, c.release);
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
