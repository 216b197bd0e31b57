// The tlv command: options, the real platform, and the ways out of the program, every one of
// which gives the terminal back as it was.
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cities_view.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/home_city.h"
#include "cli/home_folder.h"
#include "cli/home_zone_check.h"
#include "cli/option_folder.h"
#include "cli/set_rule.h"
#include "cli/text_views.h"
#include "cli/update_cities.h"
#include "cli/usage.h"
#include "platform/posix/host_file.h"
#include "platform/posix/stack_reserve.h"
#include "platform/posix/system.h"
#include "platform/posix/terminal.h"
#include "platform/posix/terminal_signals.h"
#include "platform/posix/text_encoding.h"
#include "platform/posix/user_zone.h"
#include "rules/tzdata/city_file_build.h"
#include "rules/tzdata/tz_database.h"
#include "screen/fatal.h"
#include "shell/menu_choices.h"
#include "shell/program.h"

namespace {

namespace fs = std::filesystem;
namespace exit_status = cli::exit_status;

// What the whole run works with, made once at the start and handed to whatever needs it: the
// environment, the drive map (with the drive a home on none is given), and the tz database,
// where the user's zone and --set-rule's zones are looked up (TZDIR's, as the C library takes
// it, else the system's).
struct Start {
    platform::SystemEnvironment environment;
    platform::DriveMap drives = platform::DriveMap::fromEnvironment(environment);
    fs::path zoneinfo = platform::zoneinfoFolder(environment);
    std::string nowNotice;  // why TLV_NOW was not taken, when it was not
    std::time_t now = platform::commandLineNow(environment, nowNotice);  // one reading a run
    bool home = false;                                                   // --home was given
    std::string homeGiven;  // and the folder it named, if it named one
};

// Standard output written out: `status`, or 1 and a line on standard error when it could not
// be (a full disk, a closed pipe), so that a script never takes a lost output for success.
int flushed(int status) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    std::fprintf(stderr, "tlv: cannot write to standard output: %s\n", std::strerror(errno));
    return exit_status::kError;
}

int print(const cli::TextView& view) {
    std::fputs(view.warnings.c_str(), stderr);
    if (view.status != 0) {
        std::fputs(view.error.c_str(), stderr);
        return view.status;
    }
    std::fputs(platform::inLocaleCodeset(view.out).c_str(), stdout);
    return flushed(0);
}

// The folder of --home: the one given, else the user's data folder; none (and a message) when
// neither XDG_DATA_HOME nor HOME says where that is.
std::optional<fs::path> homeFolder(const Start& start) {
    if (!start.homeGiven.empty()) return start.homeGiven;
    auto folder = cli::defaultHomeFolder(start.environment);
    if (!folder)
        std::fputs("tlv: --home: no folder given, and neither XDG_DATA_HOME nor HOME is set\n",
                   stderr);
    return folder;
}

// The program's own path and the installed data beside it (share/tolvane).
struct Installed {
    fs::path program;
    std::optional<fs::path> data;
};
Installed installed() {
    std::error_code error;
    Installed found{fs::read_symlink("/proc/self/exe", error), std::nullopt};
    if (!error) found.data = cli::dataFolderOf(found.program);
    return found;
}

// An option's call: its words (operands), --at's moment and the folder it works in.
struct Call {
    std::vector<std::string> words;
    std::optional<std::string> at;
    fs::path folder;
};

// tlv --help and tlv --version.
int help(Start&, const Call&) {
    std::fputs(cli::kUsage.data(), stdout);
    return flushed(0);
}

// The second line names the tz release the installed cities were built from, as the
// installed zone list records it.
int version(Start&, const Call&) {
    std::printf("tlv %s (TOLVANE! Ver. 1.03b)\n", TLV_VERSION);
    const auto data = installed().data;
    const std::string release =
        data ? rules::zonesFileNotes(platform::readTextTable(*data / cli::kZonesFile)).release : "";
    std::printf("installed cities from tz release %s\n",
                release.empty() ? "unknown" : release.c_str());
    return flushed(0);
}

// tlv --set-rule ZONE|CITY|TZ writes only localdst.db.
int setRule(Start& start, const Call& call) {
    std::string name = call.words[0];
    for (std::size_t i = 1; i < call.words.size(); ++i) name += " " + call.words[i];
    const auto result = cli::setLocalRule(start.drives, call.folder, name, start.zoneinfo,
                                          platform::localClockTime(start.now).year, start.now);
    std::fputs(result.error.c_str(), stderr);
    std::fputs(platform::inLocaleCodeset(result.out).c_str(), stdout);
    return flushed(result.status);
}

// tlv --update-cities rewrites only the city file.
int updateCities(Start& start, const Call& call) {
    const auto data = installed().data;
    if (!data) {
        std::fputs("tlv: --update-cities: the installed data (share/tolvane) is missing\n", stderr);
        return exit_status::kError;
    }
    const auto result =
        cli::updateCities(start.drives, call.folder, *data, start.zoneinfo, start.now);
    std::fputs(result.notes.c_str(), stderr);
    std::fputs(platform::inLocaleCodeset(result.out).c_str(), stdout);
    return flushed(result.status);
}

// tlv --cities lists the city file's cities with their zones.
int cities(Start& start, const Call& call) {
    return print(cli::citiesView(start.drives, call.folder, installed().data.value_or(fs::path())));
}

// tlv --world [--at "YYYY-MM-DD HH:MM"]: the world clock's slots as text.
int world(Start& start, const Call& call) {
    platform::SystemClock clock;
    platform::ClockTime home = platform::localClockTime(start.now);
    if (call.at) {
        const auto moment = cli::parseMoment(*call.at);
        if (!moment) {
            std::fprintf(stderr,
                         "tlv: --world --at: \"%s\" is no moment \"YYYY-MM-DD HH:MM\" "
                         "between 1901 and 2099\n",
                         call.at->c_str());
            return exit_status::kBadValue;
        }
        // A time the home city's clock skips is no moment there; a time it shows twice means
        // its first pass.
        if (const auto skipped = cli::skippedTime(start.drives, call.folder, *moment)) {
            std::fprintf(stderr, "tlv: --world --at: %s\n", skipped->c_str());
            return exit_status::kBadValue;
        }
        home = *moment;
    }
    // Said once: a home city that does not keep this machine's zone puts every slot out.
    if (const auto disagreement = cli::homeCityDisagreement(
            start.drives, call.folder,
            rules::userZoneOf(start.environment.get("TZ"), start.zoneinfo), start.zoneinfo,
            start.now))
        std::fprintf(stderr, "%s\n", disagreement->c_str());
    return print(cli::worldView(start.drives, call.folder, home, clock));
}

// tlv --changes [YEAR] [CITY...]: the change dates of the local rule and of cities.
int changes(Start& start, const Call& call) {
    const auto& words = call.words;
    int year = platform::localClockTime(start.now).year;
    std::size_t first = 0;
    if (!words.empty() && !words[0].empty() &&
        std::all_of(words[0].begin(), words[0].end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        if (words[0].size() > 4) {
            std::fprintf(stderr,
                         "tlv: --changes: the year %s is outside the calendar's 1901-2099\n",
                         words[0].c_str());
            return exit_status::kBadYear;
        }
        year = std::stoi(words[0]);
        first = 1;
    }
    return print(cli::changesView(
        start.drives, call.folder, year,
        std::vector<std::string>(words.begin() + static_cast<std::ptrdiff_t>(first), words.end())));
}

// Each action's handler.
struct Handler {
    cli::Action action;
    int (*run)(Start&, const Call&);
};
constexpr std::array<Handler, 7> kHandlers = {{
    {cli::Action::kHelp, help},
    {cli::Action::kVersion, version},
    {cli::Action::kSetRule, setRule},
    {cli::Action::kUpdateCities, updateCities},
    {cli::Action::kCities, cities},
    {cli::Action::kWorld, world},
    {cli::Action::kChanges, changes},
}};

// The folder a text option works in, by the interactive program's rule: --home's (given a
// drive letter when no drive holds it; made nothing in) or the working directory, which must
// lie on a DOS drive. A working directory that is no home (no city file: the user's own
// folder, where the README's examples are typed) gives way to the user's default home where
// there is one, said once; else the option is refused with the hint of --home, so that no
// option writes a stray localdst.db there. 0 or the exit status, its line written.
int optionFolder(Start& start, std::string_view option, fs::path& folder) {
    std::error_code error;
    const int width = static_cast<int>(option.size());
    if (start.home) {
        const auto named = homeFolder(start);
        if (!named) return exit_status::kError;
        cli::putOnADrive(start.drives, *named);
        folder = *named;
    } else {
        folder = fs::current_path(error);
        if (!error && !cli::holdsCityFile(folder)) {
            const auto own = cli::defaultHomeFolder(start.environment);
            if (!own || !cli::holdsCityFile(*own)) {
                std::fprintf(stderr,
                             "tlv: %.*s: there is no city file %s: the working directory is no "
                             "home (give --home DIR, or start tlv --home once)\n",
                             width, option.data(), (folder / "cityzone.db").c_str());
                return exit_status::kNotFound;
            }
            std::fprintf(stderr, "tlv: %.*s: no city file here: in your home folder %s\n", width,
                         option.data(), own->c_str());
            cli::putOnADrive(start.drives, *own);
            folder = *own;
        }
    }
    const auto refused = cli::refusalOf(start.drives, folder);
    if (refused.status != 0)
        std::fprintf(stderr, "tlv: %.*s: %s\n", width, option.data(), refused.error.c_str());
    return refused.status;
}

// Runs the line's action, its words already checked as its row says.
int runOption(const cli::OptionRow& option, const cli::CommandLine& line, Start& start) {
    Call call{line.words, line.at, {}};
    if (option.folder == cli::FolderRule::kOptions)
        if (const int status = optionFolder(start, option.name, call.folder)) return status;
    for (const auto& handler : kHandlers)
        if (handler.action == option.action) return handler.run(start, call);
    return exit_status::kError;
}

// tlv --home [DIR]: makes DIR a home folder when it is not one yet and moves there, so that the
// program starts as if run from it. `programLink` is then the folder's tlv.exe when it is the
// link to the program that --home makes; `madeUpDrive` whether the home was given a drive.
int enterHomeFolder(Start& start, std::optional<fs::path>& programLink, bool& madeUpDrive) {
    const auto folder = homeFolder(start);
    if (!folder) return exit_status::kError;
    std::error_code error;
    // (Named one by one: a lambda below captures data, which no structured binding allows.)
    const Installed found = installed();
    const fs::path& program = found.program;
    const std::optional<fs::path>& data = found.data;
    if (!data) {
        std::fprintf(stderr,
                     "tlv: --home: the installed data (share/tolvane beside %s) is "
                     "missing\n",
                     program.c_str());
        return exit_status::kError;
    }
    const rules::UserZone zone = rules::userZoneOf(start.environment.get("TZ"), start.zoneinfo);
    if (!zone.notice.empty()) std::fprintf(stderr, "%s\n", zone.notice.c_str());
    const auto chooseHomeCity = [&](const rules::CityTable& cities, const fs::path& zonesFile) {
        const auto choice = cli::homeCityFor(cities, zonesFile, zone, start.zoneinfo, start.now);
        if (!choice.notice.empty()) std::fprintf(stderr, "%s\n", choice.notice.c_str());
        return choice.city;
    };
    // The cities from the tz database this machine has, checked from now on.
    const auto makeCities = [&] { return cli::homeCities(*data, start.zoneinfo, start.now); };
    // A folder the program could not find itself in is refused before anything is made there.
    if (const auto refused = cli::noDriveFor(start.drives, *folder)) {
        std::fprintf(stderr, "tlv: --home: %s cannot be a home: %s\n", folder->c_str(),
                     refused->c_str());
        return exit_status::kError;
    }
    const auto made = cli::prepareHomeFolder(*folder, *data, program, chooseHomeCity, makeCities);
    for (const auto& notice : made.notices) std::fprintf(stderr, "%s\n", notice.c_str());
    if (!made.error.empty()) {
        std::fprintf(stderr, "tlv: --home: %s\n", made.error.c_str());
        return exit_status::kError;
    }
    for (const auto& damaged : made.damaged)
        std::fprintf(stderr,
                     "tlv: --home: %s (a start cut short?): delete it to have it made again\n",
                     damaged.c_str());
    fs::current_path(*folder, error);
    if (error) {
        std::fprintf(stderr, "tlv: --home: cannot enter %s: %s\n", folder->c_str(),
                     error.message().c_str());
        return exit_status::kError;
    }
    madeUpDrive = cli::putOnADrive(start.drives, ".").has_value();
    // A new folder starts from the user's own daylight-saving rule where the zone has one the
    // rules file can hold; otherwise the default rule governs, and a line says so.
    if (made.cityFileMade && !fs::exists("localdst.db", error))
        if (const auto line = cli::startLocalRule(start.drives, ".", zone,
                                                  platform::localClockTime(start.now).year))
            std::fprintf(stderr, "tlv: --home: %s\n", line->c_str());
    const auto link = fs::current_path(error) / "tlv.exe";
    if (fs::is_symlink(link, error) && fs::equivalent(link, program, error)) programLink = link;
    return 0;
}

// The interactive program, with the start-up argument (a menu choice) of the words left.
int runMenu(const std::vector<std::string>& arguments, Start& start) {
    std::optional<fs::path> programLink;
    bool madeUpDrive = false;
    if (start.home)
        if (const int status = enterHomeFolder(start, programLink, madeUpDrive); status != 0)
            return status;
    std::string argument;
    for (const auto& word : arguments) {
        if (!argument.empty()) argument += ' ';
        argument += word;
    }
    // The home's drive letter is tlv's own invention, which DOS never sees: the installation
    // starts at the drive DOS boots from.
    const install::InstallStart installation{madeUpDrive ? 'C' : '\0', start.drives.hostsOwn()};

    platform::Terminal terminal(start.environment, start.drives);
    if (programLink) terminal.files.allowReadingThrough(*programLink);
    if (const auto error = terminal.files.locationError()) {
        std::fprintf(stderr, "tlv: %s\n", error->c_str());
        return exit_status::kNoFolder;
    }
    try {
        shell::Program program(terminal.platform);
        program.startInstallation(installation);
        const int status = program.TLV(argument);
        terminal.display.restore();
        if (!program.refusedCompanion().empty())
            std::fprintf(stderr, "tlv: %s\n", program.refusedCompanion().c_str());
        // The program ends at once, status not 0, only when its companions are not where it
        // runs: most often a user who has just installed the package and typed tlv.
        if (status != 0 && !start.home) {
            const auto own = cli::defaultHomeFolder(start.environment);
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
        return exit_status::kError;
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
        return exit_status::kError;
    }
}

}  // namespace

// Out of memory anywhere (a screen, a text option, the start): one line, the terminal given
// back, status 1; not std::terminate's abort with the terminal raw. Set before any other
// object of the program is made (the lowest priority a program may use), so that the tables
// and streams made before main are covered too.
namespace {
[[noreturn]] void outOfMemory() {
    platform::terminal_signals::endWithLine("tlv: out of memory\n", exit_status::kError);
}
struct OutOfMemoryEnd {
    OutOfMemoryEnd() { std::set_new_handler(outOfMemory); }
};
__attribute__((init_priority(101))) const OutOfMemoryEnd outOfMemoryEnd;
}  // namespace

int main(int argc, char** argv) {
    // The stack too: one that cannot grow later would end the program with SIGSEGV in
    // whatever call went deepest (terminfo's reading of its entry, say).
    constexpr std::size_t kStackNeeded = 512 * 1024;
    if (!platform::reserveStack(kStackNeeded)) outOfMemory();
    // A write beyond the file-size limit (ulimit -f) fails as a full disk does, and the save
    // says so, instead of ending the program with its terminal raw and a temporary file left.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // The whole line is checked before anything is made or written.
    const cli::ParsedLine parsed = cli::parseCommandLine(arguments);
    if (parsed.status != 0) {
        std::fputs(parsed.error.c_str(), stderr);
        return parsed.status;
    }
    Start start;
    if (!start.nowNotice.empty()) std::fprintf(stderr, "tlv: %s\n", start.nowNotice.c_str());
    start.home = parsed.line.home;
    start.homeGiven = parsed.line.homeGiven;
    if (parsed.line.option) return runOption(*parsed.line.option, parsed.line, start);
    return runMenu(parsed.line.words, start);
}
