// Builds the city file cityzone.db from a list of candidate cities (data/cities.txt: a name and a
// tz zone a line, in priority order) and a tz database folder (Debian's tzdata): the first 250
// cities whose zones' rules from now on the file can keep, sorted by name, each checked against
// the tz database from the moment its rule governs. Every city left out, and every city whose
// rule starts later than the tz database's year, is printed on the console; a capital left out
// (unless the list names it inexpressible) or a list that cannot fill 250 places fails the build.
//
//   cityzone_builder [--quiet] [--home ZONE] [--aliases FILE] <zoneinfo folder> <city list> <output
//   file> <report file>
//                    [zones file]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/system.h"
#include "platform/user_zone.h"
#include "rules/tzdata/city_file_build.h"

namespace {

// The year the build counts as now when the tz database does not name its version.
constexpr int kFallbackYear = 2026;

bool writeFile(const char* path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) std::fprintf(stderr, "cityzone_builder: cannot write %s\n", path);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    // --home ZONE fixes the home city (slot 1) to the city of that zone; without it the home is
    // the zone of the machine that builds the file (TZ, else /etc/localtime, else /etc/timezone).
    // --aliases FILE checks the other names of the cities against the file made.
    // --quiet prints only what keeps the file from being made: for a second build of the same
    // list from the same tz database, whose lines the first has printed.
    std::string home, aliasFile;
    bool homeGiven = false, quiet = false;
    for (;;) {
        if (argc >= 3 && std::string_view(argv[1]) == "--home") {
            home = argv[2];
            homeGiven = true;
        } else if (argc >= 3 && std::string_view(argv[1]) == "--aliases") {
            aliasFile = argv[2];
        } else if (argc >= 2 && std::string_view(argv[1]) == "--quiet") {
            quiet = true;
            --argc;
            ++argv;
            continue;
        } else {
            break;
        }
        argc -= 2;
        argv += 2;
    }
    if (!homeGiven) home = platform::userZone(platform::SystemEnvironment());
    if (argc != 5 && argc != 6) {
        std::fprintf(
            stderr,
            "usage: cityzone_builder [--quiet] [--home ZONE] [--aliases FILE] <zoneinfo folder> "
            "<city list> "
            "<output file> <report file> [zones file]\n");
        return 2;
    }
    rules::BuildInput input;
    input.zoneinfo = argv[1];
    input.homeZone = home;
    input.years.first = rules::releaseYear(input.zoneinfo, kFallbackYear);
    std::ifstream list(argv[2]);
    if (!list) {
        std::fprintf(stderr, "cityzone_builder: cannot read %s\n", argv[2]);
        return 1;
    }
    std::vector<std::string> problems;
    input.list = rules::readCityList(list, problems);
    for (const auto& problem : problems)
        std::fprintf(stderr, "cityzone_builder: %s: %s\n", argv[2], problem.c_str());
    if (!problems.empty()) return 1;

    const rules::CityFileBuild build = rules::buildCityFile(input);
    if (!quiet)
        for (const auto& line : rules::consoleLines(build))
            std::printf("cityzone_builder: %s\n", line.c_str());
    for (const auto& failure : build.failures)
        std::fprintf(stderr, "cityzone_builder: cannot make the city file: %s\n", failure.c_str());
    if (!build.failures.empty()) return 1;
    if (!aliasFile.empty()) {
        std::ifstream in(aliasFile);
        std::vector<std::string> aliasProblems;
        const auto aliases = rules::readAliases(in, aliasProblems);
        if (!in.eof()) aliasProblems.push_back("cannot be read");
        for (const auto& failure : rules::aliasFailures(build, input, aliases))
            aliasProblems.push_back(failure);
        for (const auto& problem : aliasProblems)
            std::fprintf(stderr, "cityzone_builder: %s: %s\n", aliasFile.c_str(), problem.c_str());
        if (!aliasProblems.empty()) return 1;
    }

    const std::string file(reinterpret_cast<const char*>(build.table.bytes.data()),
                           rules::kCityFileSize);
    const bool written = writeFile(argv[3], file) &&
                         writeFile(argv[4], rules::reportOf(build, input, argv[2])) &&
                         (argc != 6 || writeFile(argv[5], rules::zonesFileOf(build)));
    return written ? 0 : 1;
}
