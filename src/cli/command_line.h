// The tlv command line, taken apart as getopt_long takes one (--opt=value, options and operands
// in any order, "--" ending the options) and checked whole before anything is made or written.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// What a command line asks for: the menu, or one of the options that do one thing and end.
enum class Action { kMenu, kHelp, kVersion, kSetRule, kUpdateCities, kCities, kWorld, kChanges };

// What may follow an action's name as operands.
enum class Words {
    kNone,  // nothing: a word more is a usage error
    kSome,  // at least one, else the row's `missing` line and a usage error
    kAny,   // any number, which the action reads itself
};

// Where an action works.
enum class FolderRule {
    kNone,     // nowhere: it answers at once, and nothing is made first
    kOptions,  // the text options' folder (--home's, else the working directory's home)
};

struct OptionRow {
    std::string_view name, shortName;  // "--version", "-V" ("" for none)
    Action action;
    Words words;
    std::string_view missing;  // what is said when kSome has none
    FolderRule folder;
};

// Every option that is an action. --home [DIR] and --at MOMENT (with --world) are the others.
// To add one: a row here, its handler in main.cpp, its lines in usage.h, the manual page's
// SYNOPSIS and the README (a test holds the usage text and the SYNOPSIS to this table).
inline constexpr std::array<OptionRow, 7> kOptionTable = {{
    {"--help", "-h", Action::kHelp, Words::kNone, "", FolderRule::kNone},
    {"--version", "-V", Action::kVersion, Words::kNone, "", FolderRule::kNone},
    {"--set-rule", "", Action::kSetRule, Words::kSome,
     "tlv: --set-rule: name a tz zone (Europe/Warsaw) or a city\n", FolderRule::kOptions},
    {"--update-cities", "", Action::kUpdateCities, Words::kNone, "", FolderRule::kOptions},
    {"--cities", "", Action::kCities, Words::kNone, "", FolderRule::kOptions},
    {"--world", "", Action::kWorld, Words::kNone, "", FolderRule::kOptions},
    {"--changes", "", Action::kChanges, Words::kAny, "", FolderRule::kOptions},
}};

// The options that are no action, by name, for the same checks.
inline constexpr std::array<std::string_view, 2> kOtherOptions = {"--home", "--at"};

struct CommandLine {
    const OptionRow* option = nullptr;  // none: the menu
    bool home = false;                  // --home was given
    std::string homeGiven;              // and the folder it named, if it named one
    std::optional<std::string> at;      // --at's moment
    std::vector<std::string> words;     // the operands: the action's words, or the menu choice

    Action action() const { return option ? option->action : Action::kMenu; }
};

// A command line, or why it is none: the status (exit_status::kUsage) and the lines for
// standard error.
struct ParsedLine {
    CommandLine line;
    int status = 0;
    std::string error;
};

ParsedLine parseCommandLine(std::span<const std::string> arguments);

}  // namespace cli
