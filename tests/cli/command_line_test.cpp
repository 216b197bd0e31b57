// The command line as getopt_long takes one, checked whole; and the usage text and the manual
// page's SYNOPSIS held to the option table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/usage.h"

namespace cli {
namespace {

// Each row is one command line and what parseCommandLine must make of it. The rows come in two
// kinds: status 0 has its parsed fields compared, any other status only its error text.
TEST(CommandLine, TakesTheFormsOfGetoptLong) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        Action action;
        bool home;
        // Empty both without --home and with a bare --home; `home` tells the two apart.
        std::string homeGiven;
        // No value means --at was not given, while an empty string means it was given an empty
        // word: {"--world", "--at", ""} parses, but {"--world", "--at"} is an error.
        std::optional<std::string> at;
        std::vector<std::string> words;
        std::string error;  // a part of what standard error is told
    };
    // Within this test the name stands for the exit status and hides the usage text that the last
    // test reads as kUsage.
    constexpr int kUsage = exit_status::kUsage;
    // The --home rows pin down when the next word is its folder: "d" and "./6" are taken, but a
    // bare "6" stays a word, and only --home=6 makes it the folder. A value joined to --changes or
    // --set-rule becomes the first word, so --changes=2027 london gives {"2027", "london"}. After
    // "--" a word with a dash is a plain word. An unknown option is an error even beside --help,
    // whichever comes first.
    const Case cases[] = {
        {{}, 0, Action::kMenu, false, "", {}, {}, ""},
        {{"6"}, 0, Action::kMenu, false, "", {}, {"6"}, ""},
        {{"--home"}, 0, Action::kMenu, true, "", {}, {}, ""},
        {{"--home", "6"}, 0, Action::kMenu, true, "", {}, {"6"}, ""},
        {{"--home", "./6"}, 0, Action::kMenu, true, "./6", {}, {}, ""},
        {{"--home", "d", "5"}, 0, Action::kMenu, true, "d", {}, {"5"}, ""},
        {{"--home=d"}, 0, Action::kMenu, true, "d", {}, {}, ""},
        {{"--home=6"}, 0, Action::kMenu, true, "6", {}, {}, ""},
        {{"--world", "--home", "d", "--at", "2026-01-01 10:00"},
         0,
         Action::kWorld,
         true,
         "d",
         "2026-01-01 10:00",
         {},
         ""},
        {{"--world", "--at=2026-01-01 10:00"},
         0,
         Action::kWorld,
         false,
         "",
         "2026-01-01 10:00",
         {},
         ""},
        {{"--world", "--at", ""}, 0, Action::kWorld, false, "", "", {}, ""},
        {{"--set-rule=Europe/Berlin"}, 0, Action::kSetRule, false, "", {}, {"Europe/Berlin"}, ""},
        {{"--set-rule", "new", "york"}, 0, Action::kSetRule, false, "", {}, {"new", "york"}, ""},
        {{"--changes", "2027", "--", "-odd"},
         0,
         Action::kChanges,
         false,
         "",
         {},
         {"2027", "-odd"},
         ""},
        {{"--changes=2027", "london"}, 0, Action::kChanges, false, "", {}, {"2027", "london"}, ""},
        {{"--", "--home"}, 0, Action::kMenu, false, "", {}, {"--home"}, ""},
        {{"--home", "--help"}, 0, Action::kHelp, true, "", {}, {}, ""},
        {{"--world", "-h"}, 0, Action::kHelp, false, "", {}, {}, ""},
        {{"-V"}, 0, Action::kVersion, false, "", {}, {}, ""},
        {{"--bogus", "--help"},
         kUsage,
         Action::kMenu,
         false,
         "",
         {},
         {},
         "no such option: --bogus"},
        {{"--help", "-x"}, kUsage, Action::kMenu, false, "", {}, {}, "no such option: -x"},
        {{"--home", "--bogus"},
         kUsage,
         Action::kMenu,
         false,
         "",
         {},
         {},
         "no such option: --bogus"},
        {{"--home", "--home", "--world"}, kUsage, Action::kMenu, false, "", {}, {}, "twice"},
        {{"--version", "extra"}, kUsage, Action::kMenu, false, "", {}, {}, "takes no words: extra"},
        {{"--help=x"}, kUsage, Action::kMenu, false, "", {}, {}, "--help takes no value"},
        {{"--cities", "x"}, kUsage, Action::kMenu, false, "", {}, {}, "--cities takes no words: x"},
        {{"--cities=x"}, kUsage, Action::kMenu, false, "", {}, {}, "--cities takes no value"},
        {{"--cities", "--world"}, kUsage, Action::kMenu, false, "", {}, {}, "do not go together"},
        {{"--changes", "--at", "x"},
         kUsage,
         Action::kMenu,
         false,
         "",
         {},
         {},
         "no such option: --at"},
        {{"--at=x"}, kUsage, Action::kMenu, false, "", {}, {}, "no such option: --at"},
        {{"--world", "--at"}, kUsage, Action::kMenu, false, "", {}, {}, "the moment is missing"},
        {{"--set-rule"}, kUsage, Action::kMenu, false, "", {}, {}, "name a tz zone"},
        {{"--home="}, kUsage, Action::kMenu, false, "", {}, {}, "the folder is missing"},
        {{"-5"}, kUsage, Action::kMenu, false, "", {}, {}, "no such option: -5"},
    };
    for (const Case& c : cases) {
        std::string line;
        // Brackets keep the word limits visible in a failure, even for an empty word:
        // [--world][--at][].
        for (const auto& word : c.arguments) line += "[" + word + "]";
        SCOPED_TRACE(line);
        const ParsedLine parsed = parseCommandLine(c.arguments);
        EXPECT_EQ(parsed.status, c.status);
        // The action, home, at and words of an error row are fillers that are never compared, so
        // such a row says nothing about what the parser leaves in `line`.
        if (c.status != 0) {
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
            EXPECT_TRUE(parsed.error.ends_with("\n"));
            continue;
        }
        EXPECT_EQ(parsed.line.action(), c.action);
        EXPECT_EQ(parsed.line.home, c.home);
        EXPECT_EQ(parsed.line.homeGiven, c.homeGiven);
        EXPECT_EQ(parsed.line.at, c.at);
        EXPECT_EQ(parsed.line.words, c.words);
    }
}

// The SYNOPSIS section of the manual page, as its source has it.
std::string manualSynopsis() {
    // A page that cannot be opened gives an empty text, hence an empty synopsis, which the test
    // below stops at.
    std::ifstream in(TLV_MAN_PAGE);
    std::stringstream page;
    page << in.rdbuf();
    const std::string text = page.str();
    const auto from = text.find(".SH SYNOPSIS");
    // Searching from one past the heading keeps it from finding itself. If no section follows,
    // `to` is npos and substr runs to the end of the page.
    const auto to = text.find(".SH ", from + 1);
    return from == std::string::npos ? "" : text.substr(from, to - from);
}

// An option as the manual page's source writes it: every "-" as "\-".
std::string inRoff(std::string_view option) {
    std::string out;
    // "--home" becomes "\-\-home"; without this the search in the page's source would find none of
    // the names.
    for (const char c : option) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

// Adding a row to kOptionTable makes this fail until the option stands in three places: the usage
// lines of --help, the usage line of an error and the manual page's SYNOPSIS.
TEST(CommandLine, UsageAndSynopsisNameEveryOption) {
    const std::string manual = manualSynopsis();
    ASSERT_FALSE(manual.empty()) << TLV_MAN_PAGE;
    std::vector<std::string_view> names(kOtherOptions.begin(), kOtherOptions.end());
    for (const auto& row : kOptionTable) {
        names.push_back(row.name);
        // Short names are looked for as words of their own; an option without one adds nothing to
        // the list.
        if (!row.shortName.empty()) names.push_back(row.shortName);
    }
    for (const auto name : names) {
        SCOPED_TRACE(name);
        // Whole words: --home must not count as found inside --homes.
        const auto named = [&](std::string_view text, const std::string& word) {
            // A hit inside a longer word does not end the search: in "--homes --home" the one at 0
            // is refused for the "s" after it, and the next, at 8, counts.
            for (auto at = text.find(word); at != std::string_view::npos;
                 at = text.find(word, at + 1)) {
                const std::size_t end = at + word.size();
                // A line break counts as an end below but not as a start here, so a name in the
                // first column of a later line is not found.
                const bool before = at == 0 || text[at - 1] == ' ' || text[at - 1] == '[' ||
                                    text[at - 1] == '(' || text[at - 1] == '|';
                // The "=" lets an option written with its value count, as --at in "--at=x".
                const bool after = end == text.size() || text[end] == ' ' || text[end] == ']' ||
                                   text[end] == ')' || text[end] == '\n' || text[end] == '=';
                if (before && after) return true;
            }
            return false;
        };
        // Only the part before the first blank line is searched, so an option described further
        // down but absent from the usage lines still fails.
        EXPECT_TRUE(named(kUsage.substr(0, kUsage.find("\n\n")), std::string(name)))
            << "the usage lines of --help";
        EXPECT_TRUE(named(kUsageLine, std::string(name))) << "the usage line of an error";
        EXPECT_TRUE(named(manual, inRoff(name))) << "the manual page's SYNOPSIS";
    }
    EXPECT_TRUE(kUsage.ends_with("\n"));
    EXPECT_TRUE(kUsageLine.ends_with("\n"));
}

}  // namespace
}  // namespace cli
