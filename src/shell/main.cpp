// The tlv command: options, the real platform, and the ways out of the program, every one of
// which gives the terminal back as it was.
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system.h"
#include "platform/terminal.h"
#include "platform/text_encoding.h"
#include "platform/user_zone.h"
#include "rules/tzdata/tz_database.h"
#include "screen/fatal.h"
#include "shell/cities_view.h"
#include "shell/exit_status.h"
#include "shell/home_city.h"
#include "shell/home_folder.h"
#include "shell/home_zone_check.h"
#include "shell/menu_choices.h"
#include "shell/option_folder.h"
#include "shell/program.h"
#include "shell/set_rule.h"
#include "shell/text_views.h"
#include "shell/update_cities.h"
#include "shell/usage.h"

namespace {

// The tz database, where the user's zone and --set-rule's zones are looked up: TZDIR's, as
// the C library takes it, else the system's.
std::filesystem::path zoneinfo() {
    return platform::zoneinfoFolder(platform::SystemEnvironment());
}

// Standard output written out: `status`, or 1 and a line on standard error when it could not
// be (a full disk, a closed pipe), so that a script never takes a lost output for success.
int flushed(int status) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    std::fprintf(stderr, "tlv: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
}

int usageError(std::string_view argument) {
    std::fprintf(stderr, "tlv: no such option: %.*s\n%s", static_cast<int>(argument.size()),
                 argument.data(), shell::kUsageLine.data());
    return shell::exit_status::kUsage;
}

int print(const shell::TextView& view) {
    std::fputs(view.warnings.c_str(), stderr);
    if (view.status != 0) {
        std::fputs(view.error.c_str(), stderr);
        return view.status;
    }
    std::fputs(platform::inLocaleCodeset(view.out).c_str(), stdout);
    return flushed(0);
}

// tlv --world [--at "YYYY-MM-DD HH:MM"] and tlv --changes [YEAR] [CITY...], in the folder
// given (the working directory, or --home's): text only, no file written, no terminal.
int textOption(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
    platform::SystemEnvironment environment;
    platform::SystemClock clock;
    const auto drives = platform::DriveMap::fromEnvironment(environment);
    const platform::ClockTime now = clock.now();
    if (arguments[0] == "--world") {
        platform::ClockTime home = now;
        if (arguments.size() == 2 && arguments[1] == "--at") {
            std::fputs("tlv: --world --at: the moment is missing: --at \"YYYY-MM-DD HH:MM\"\n",
                       stderr);
            return shell::exit_status::kUsage;
        }
        if (arguments.size() == 3 && arguments[1] == "--at") {
            const auto moment = shell::parseMoment(arguments[2]);
            if (!moment) {
                std::fprintf(stderr,
                             "tlv: --world --at: \"%s\" is no moment \"YYYY-MM-DD HH:MM\" "
                             "between 1901 and 2099\n",
                             arguments[2].c_str());
                return shell::exit_status::kBadValue;
            }
            // A time the home city's clock skips is no moment there; a time it shows twice means
            // its first pass.
            if (const auto skipped = shell::skippedTime(drives, folder, *moment)) {
                std::fprintf(stderr, "tlv: --world --at: %s\n", skipped->c_str());
                return shell::exit_status::kBadValue;
            }
            home = *moment;
        } else if (arguments.size() != 1) {
            return usageError(arguments[1]);
        }
        // Said once: a home city that does not keep this machine's zone puts every slot out.
        if (const auto disagreement = shell::homeCityDisagreement(
                drives, folder, rules::userZoneOf(environment.get("TZ"), zoneinfo()),
                std::time(nullptr)))
            std::fprintf(stderr, "%s\n", disagreement->c_str());
        return print(shell::worldView(drives, folder, home));
    }
    int year = now.year;
    std::size_t first = 1;
    if (arguments.size() > 1 && !arguments[1].empty() &&
        std::all_of(arguments[1].begin(), arguments[1].end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        if (arguments[1].size() > 4) {
            std::fprintf(stderr,
                         "tlv: --changes: the year %s is outside the calendar's 1901-2099\n",
                         arguments[1].c_str());
            return shell::exit_status::kBadYear;
        }
        year = std::stoi(arguments[1]);
        first = 2;
    }
    for (std::size_t i = first; i < arguments.size(); ++i)
        if (arguments[i].starts_with("-")) return usageError(arguments[i]);
    return print(shell::changesView(
        drives, folder, year,
        std::vector<std::string>(arguments.begin() + static_cast<std::ptrdiff_t>(first),
                                 arguments.end())));
}

// The folder of --home: the one given, else the user's data folder; none (and a message) when
// neither XDG_DATA_HOME nor HOME says where that is.
std::optional<std::filesystem::path> homeFolder(const std::string& given) {
    platform::SystemEnvironment environment;
    if (!given.empty()) return given;
    auto folder = shell::defaultHomeFolder(environment);
    if (!folder)
        std::fputs("tlv: --home: no folder given, and neither XDG_DATA_HOME nor HOME is set\n",
                   stderr);
    return folder;
}

// A home folder that no drive holds (TLV_DRIVE_C set elsewhere) gets one: the first letter
// from C: on that no drive has, so that the program finds itself on a DOS drive there. True
// when it did.
bool putOnADrive(const std::filesystem::path& folder) {
    platform::SystemEnvironment environment;
    const auto drives = platform::DriveMap::fromEnvironment(environment);
    std::error_code error;
    const auto where = std::filesystem::weakly_canonical(std::filesystem::absolute(folder), error);
    if (error || drives.locate(where)) return false;
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        if (drives.root(letter)) continue;
        ::setenv((std::string("TLV_DRIVE_") + letter).c_str(), where.c_str(), 1);
        return true;
    }
    return false;
}

// The folder an option that reads or writes a file works in, by the interactive program's
// rule: --home's (given a drive letter when no drive holds it; made nothing in) or the working
// directory, which must lie on a DOS drive. 0 or the exit status, its line written.
int optionFolder(bool home, const std::string& given, const char* option,
                 std::filesystem::path& folder) {
    std::error_code error;
    if (home) {
        const auto named = homeFolder(given);
        if (!named) return shell::exit_status::kError;
        putOnADrive(*named);
        folder = *named;
    } else {
        folder = std::filesystem::current_path(error);
    }
    platform::SystemEnvironment environment;
    const auto refused =
        shell::refusalOf(platform::DriveMap::fromEnvironment(environment), folder);
    if (refused.status != 0) std::fprintf(stderr, "tlv: %s: %s\n", option, refused.error.c_str());
    return refused.status;
}

// The program's own path and the installed data beside it (share/tolvane).
struct Installed {
    std::filesystem::path program;
    std::optional<std::filesystem::path> data;
};
Installed installed() {
    std::error_code error;
    Installed found{std::filesystem::read_symlink("/proc/self/exe", error), std::nullopt};
    if (!error) found.data = shell::dataFolderOf(found.program);
    return found;
}

// tlv --home [DIR]: makes DIR a home folder when it is not one yet and moves there, so that the
// program starts as if run from it. `programLink` is then the folder's tlv.exe when it is the
// link to the program that --home makes.
int enterHomeFolder(const std::string& given, std::optional<std::filesystem::path>& programLink,
                    bool& madeUpDrive) {
    platform::SystemEnvironment environment;
    const auto folder = homeFolder(given);
    if (!folder) return shell::exit_status::kError;
    std::error_code error;
    // (Named one by one: a lambda below captures data, which no structured binding allows.)
    const Installed found = installed();
    const std::filesystem::path& program = found.program;
    const std::optional<std::filesystem::path>& data = found.data;
    if (!data) {
        std::fprintf(stderr,
                     "tlv: --home: the installed data (share/tolvane beside %s) is "
                     "missing\n",
                     program.c_str());
        return shell::exit_status::kError;
    }
    const rules::UserZone zone = rules::userZoneOf(environment.get("TZ"), zoneinfo());
    if (!zone.notice.empty()) std::fprintf(stderr, "%s\n", zone.notice.c_str());
    const auto chooseHomeCity = [&](const rules::CityTable& cities,
                                    const std::filesystem::path& zonesFile) {
        const auto choice =
            shell::homeCityFor(cities, zonesFile, zone, zoneinfo(), std::time(nullptr));
        if (!choice.notice.empty()) std::fprintf(stderr, "%s\n", choice.notice.c_str());
        return choice.city;
    };
    // The cities from the tz database this machine has, checked from now on.
    const auto makeCities = [&] { return shell::homeCities(*data, zoneinfo(), std::time(nullptr)); };
    const auto made =
        shell::prepareHomeFolder(*folder, *data, program, chooseHomeCity, makeCities);
    for (const auto& notice : made.notices) std::fprintf(stderr, "%s\n", notice.c_str());
    if (!made.error.empty()) {
        std::fprintf(stderr, "tlv: --home: %s\n", made.error.c_str());
        return shell::exit_status::kError;
    }
    for (const auto& damaged : made.damaged)
        std::fprintf(stderr, "tlv: --home: %s (a start cut short?): delete it to have it made again\n",
                     damaged.c_str());
    std::filesystem::current_path(*folder, error);
    if (error) {
        std::fprintf(stderr, "tlv: --home: cannot enter %s: %s\n", folder->c_str(),
                     error.message().c_str());
        return shell::exit_status::kError;
    }
    madeUpDrive = putOnADrive(".");
    // A new folder starts from the user's own daylight-saving rule where the zone has one the
    // rules file can hold; otherwise the rules screen shows the default rule, as always.
    if (const auto own = shell::ruleOfUserZone(zone);
        made.cityFileMade && !std::filesystem::exists("localdst.db", error) && own.status == 0)
        shell::writeLocalRule(platform::DriveMap::fromEnvironment(environment), ".", own.rule,
                              platform::SystemClock().now().year);
    const auto link = std::filesystem::current_path(error) / "tlv.exe";
    if (std::filesystem::is_symlink(link, error) && std::filesystem::equivalent(link, program, error))
        programLink = link;
    return 0;
}

// A word that is one of the menu's choices: `--home 6` is the world clock in the home folder,
// not a folder named 6 (write ./6 for that).
bool menuChoice(std::string_view word) {
    return word.size() == 1 && shell::choiceOf(word[0]).has_value();
}

}  // namespace

int main(int argc, char** argv) {
    // A write beyond the file-size limit (ulimit -f) fails as a full disk does, and the save
    // says so, instead of ending the program with its terminal raw and a temporary file left.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // --help and --version answer wherever they stand, and nothing is made first.
    for (const auto& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::fputs(shell::kUsage.data(), stdout);
            return flushed(0);
        }
        if (argument == "--version" || argument == "-V") {
            std::printf("tlv %s (TOLVANE! Ver. 1.03b)\n", TLV_VERSION);
            return flushed(0);
        }
    }
    // --home [DIR] may stand anywhere among the options (tlv --world --home DIR).
    bool home = false;
    std::string folder;
    if (const auto at = std::find(arguments.begin(), arguments.end(), "--home");
        at != arguments.end()) {
        home = true;
        const auto next = arguments.erase(at);
        if (next != arguments.end() && !next->starts_with("-") && !menuChoice(*next)) {
            folder = *next;
            arguments.erase(next);
        }
    }
    // --set-rule writes only localdst.db, into the folder that is there (--home's or this one).
    if (!arguments.empty() && arguments[0] == "--set-rule") {
        if (arguments.size() < 2) {
            std::fputs("tlv: --set-rule: name a tz zone (Europe/Warsaw) or a city\n", stderr);
            return shell::exit_status::kUsage;
        }
        std::filesystem::path where;
        if (const int status = optionFolder(home, folder, "--set-rule", where)) return status;
        std::string name = arguments[1];
        for (std::size_t i = 2; i < arguments.size(); ++i) name += " " + arguments[i];
        platform::SystemEnvironment environment;
        const auto result =
            shell::setLocalRule(platform::DriveMap::fromEnvironment(environment), where, name,
                                zoneinfo(), platform::SystemClock().now().year);
        std::fputs(result.error.c_str(), stderr);
        std::fputs(platform::inLocaleCodeset(result.out).c_str(), stdout);
        return flushed(result.status);
    }
    // --update-cities rewrites only the city file, in the folder that is there.
    if (!arguments.empty() && arguments[0] == "--update-cities") {
        if (arguments.size() > 1) return usageError(arguments[1]);
        std::filesystem::path where;
        if (const int status = optionFolder(home, folder, "--update-cities", where)) return status;
        const auto data = installed().data;
        if (!data) {
            std::fputs("tlv: --update-cities: the installed data (share/tolvane) is missing\n",
                       stderr);
            return shell::exit_status::kError;
        }
        platform::SystemEnvironment environment;
        const auto result = shell::updateCities(platform::DriveMap::fromEnvironment(environment),
                                                where, *data, zoneinfo());
        std::fputs(result.notes.c_str(), stderr);
        std::fputs(platform::inLocaleCodeset(result.out).c_str(), stdout);
        return flushed(result.status);
    }
    // The text options only read: --home names their folder but makes nothing there.
    // --cities lists the city file's cities with their zones: text only, like the two below.
    if (!arguments.empty() && arguments[0] == "--cities") {
        if (arguments.size() > 1) return usageError(arguments[1]);
        std::filesystem::path where;
        if (const int status = optionFolder(home, folder, "--cities", where)) return status;
        platform::SystemEnvironment environment;
        return print(shell::citiesView(platform::DriveMap::fromEnvironment(environment), where,
                                       installed().data.value_or(std::filesystem::path())));
    }
    if (!arguments.empty() && (arguments[0] == "--world" || arguments[0] == "--changes")) {
        std::filesystem::path where;
        if (const int status = optionFolder(home, folder, arguments[0].c_str(), where))
            return status;
        return textOption(arguments, where);
    }
    std::optional<std::filesystem::path> programLink;
    bool madeUpDrive = false;
    if (home)
        if (const int status = enterHomeFolder(folder, programLink, madeUpDrive); status != 0)
            return status;
    // No menu choice begins with "-": such an argument is an option mistyped, not a choice.
    for (const auto& argument : arguments)
        if (argument.starts_with("-")) return usageError(argument);
    std::string argument;
    for (const auto& word : arguments) {
        if (!argument.empty()) argument += ' ';
        argument += word;
    }

    platform::Terminal terminal;
    if (programLink) terminal.files.allowReadingThrough(*programLink);
    if (const auto error = terminal.files.locationError()) {
        std::fprintf(stderr, "tlv: %s\n", error->c_str());
        return shell::exit_status::kNoFolder;
    }
    try {
        shell::Program program(terminal.platform);
        // The home's drive letter is tlv's own invention, which DOS never sees: the
        // installation starts at the drive DOS boots from.
        if (madeUpDrive) program.startInstallationOn('C');
        const int status = program.TLV(argument);
        terminal.display.restore();
        // The program ends at once, status not 0, only when its companions are not where it
        // runs: most often a user who has just installed the package and typed tlv.
        if (status != 0 && !home) {
            platform::SystemEnvironment environment;
            const auto own = shell::defaultHomeFolder(environment);
            std::fprintf(stderr, "tlv: tlv --home starts it in your own folder%s%s\n",
                         own ? ", " : "", own ? own->c_str() : "");
        }
        return status;
    } catch (const screen::FatalStop& stop) {
        terminal.display.restore();
        const bool ended = stop.text.ends_with("\n");
        terminal.console.write(ended ? stop.text : stop.text + "\r\n");
        return stop.exitStatus;
    } catch (const platform::NotATerminal& e) {
        terminal.display.restore();
        std::fprintf(stderr, "tlv: %s\n", e.what());
        return 1;
    } catch (const platform::LeftUnseen&) {
        terminal.display.restore();
        return 0;
    } catch (const platform::Interrupted& e) {
        terminal.display.restore();
        // Ended as the signal ends a program (its parent sees which one), the terminal given
        // back first; 128 + N should the signal not end it.
        platform::endAsSignal(e.signal);
        return 128 + e.signal;
    } catch (const platform::TerminalGone&) {
        terminal.display.restore();
        return 128 + SIGHUP;
    } catch (const std::exception& e) {
        terminal.display.restore();
        std::fprintf(stderr, "tlv: %s\n", e.what());
        return 1;
    }
}
