// Builds the city file cityzone.db from a list of candidate cities (data/cities.txt: a name and a
// tz zone a line, in priority order) and a tz database folder (Debian's tzdata): the first 250
// cities whose zones' rules from now on the file can keep, sorted by name, each checked against
// the tz database from the moment its rule governs. Every city and alias left out, and every
// city whose rule starts later than the tz database's year, is printed on the console and
// written to the report. Whatever the tz release, the file is made: only a list or an alias file
// that cannot be read, or a folder that is no tz database, fails the build.
//
//   cityzone_builder [--quiet] [--home ZONE] [--aliases FILE [--kept-aliases FILE]]
//                    <zoneinfo folder> <city list> <output file> <report file> [zones file]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/posix/system.h"
#include "platform/posix/user_zone.h"
#include "rules/tzdata/city_file_build.h"

namespace {

// The year the build counts as now when the tz database does not name its release.
constexpr int kFallbackYear = 2026;

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) std::fprintf(stderr, "cityzone_builder: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

struct Options {
    // --home ZONE fixes the home city (slot 1) to the city of that zone; without it the home
    // is the zone of the machine that builds the file (TZ, else /etc/localtime, else
    // /etc/timezone).
    std::string home;
    bool homeGiven = false;
    // --aliases FILE checks the other names of the cities against the file made; those that
    // go with it are written to --kept-aliases FILE, for the program to take.
    std::string aliases, keptAliases;
    // --quiet prints only what keeps the file from being made: for a second build of the same
    // list from the same tz database, whose lines the first has printed.
    bool quiet = false;
    std::vector<std::string> files;  // zoneinfo, list, output, report [, zones]
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (word == "--quiet") {
            options.quiet = true;
        } else if (word == "--home" && hasValue) {
            options.home = argv[++i];
            options.homeGiven = true;
        } else if (word == "--aliases" && hasValue) {
            options.aliases = argv[++i];
        } else if (word == "--kept-aliases" && hasValue) {
            options.keptAliases = argv[++i];
        } else if (word.starts_with("--")) {
            return false;
        } else {
            options.files.emplace_back(word);
        }
    }
    return (options.files.size() == 4 || options.files.size() == 5) &&
           (options.keptAliases.empty() || !options.aliases.empty());
}

// Reads a data file with the reader given; its problems are printed, and any fails the build.
template <class Reader>
bool readData(const std::string& path, Reader read) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cityzone_builder: cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<std::string> problems;
    read(in, problems);
    if (!in.eof()) problems.push_back("cannot be read");
    for (const auto& problem : problems)
        std::fprintf(stderr, "cityzone_builder: %s: %s\n", path.c_str(), problem.c_str());
    return problems.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: cityzone_builder [--quiet] [--home ZONE] [--aliases FILE "
                     "[--kept-aliases FILE]] <zoneinfo folder> <city list> <output file> "
                     "<report file> [zones file]\n");
        return 2;
    }
    rules::BuildInput input;
    input.zoneinfo = options.files[0];
    input.homeZone =
        options.homeGiven ? options.home : platform::userZone(platform::SystemEnvironment());
    input.release = rules::releaseName(input.zoneinfo).value_or("");
    input.years.first = rules::releaseYear(input.zoneinfo, kFallbackYear);
    const bool read = readData(options.files[1],
                               [&](std::istream& in, auto& problems) {
                                   input.list = rules::readCityList(in, problems);
                               }) &&
                      (options.aliases.empty() ||
                       readData(options.aliases, [&](std::istream& in, auto& problems) {
                           input.aliases = rules::readAliases(in, problems);
                       }));
    if (!read) return 1;

    const rules::CityFileBuild build = rules::buildCityFile(input);
    if (!options.quiet)
        for (const auto& line : rules::consoleLines(build))
            std::printf("cityzone_builder: %s\n", line.c_str());
    for (const auto& failure : build.failures)
        std::fprintf(stderr, "cityzone_builder: cannot make the city file: %s\n", failure.c_str());
    if (!build.failures.empty()) return 1;

    const std::string file(reinterpret_cast<const char*>(build.table.bytes.data()),
                           rules::kCityFileSize);
    const auto& files = options.files;
    const bool written =
        writeFile(files[2], file) && writeFile(files[3], rules::reportOf(build, input)) &&
        (files.size() != 5 || writeFile(files[4], rules::zonesFileOf(build, input))) &&
        (options.keptAliases.empty() ||
         writeFile(options.keptAliases, rules::aliasesFileOf(build)));
    return written ? 0 : 1;
}
