/*
 * Turns the argument words into a CommandLine in two passes. The first goes left to right:
 * operands are collected, and an option may also take the word after it by moving the shared index
 * on. The second judges the line as a whole, once it is known which action was asked for, and runs
 * only if the first refused nothing. A refusal is kept as a status and a text in the result, and
 * the first one ends the parsing, so one error is reported at a time. Nothing is printed here.
 */
#include "cli/command_line.h"

#include <algorithm>

#include "cli/exit_status.h"
#include "cli/usage.h"
#include "shell/menu_choices.h"

namespace cli {
namespace {

// The pointer leads into the constant table, so it stays valid after parsing, and two mentions of
// one option give the same address, which option() relies on.
const OptionRow* rowNamed(std::string_view name) {
    for (const auto& row : kOptionTable)
        if (name == row.name || (!row.shortName.empty() && name == row.shortName)) return &row;
    return nullptr;
}

// A word that is one of the menu's choices: `--home 6` is the world clock in the home folder,
// not a folder named 6 (write ./6 for that).
bool menuChoice(std::string_view word) {
    return word.size() == 1 && shell::choiceOf(word[0]).has_value();
}

// A lone "-" is an operand, while "-5" counts as an option.
bool isOption(std::string_view word) {
    return word.size() > 1 && word[0] == '-';
}

// Takes the words apart; the checks that need the whole line come after.
class Parser {
  public:
    explicit Parser(std::span<const std::string> arguments) : arguments_(arguments) {}

    // Moves the result out, so a Parser is good for one run.
    ParsedLine run() {
        for (next_ = 0; next_ < arguments_.size() && result_.status == 0;) {
            const std::string& word = arguments_[next_++];
            if (operandsOnly_ || !isOption(word)) {
                result_.line.words.push_back(word);
            } else if (word == "--") {
                operandsOnly_ = true;
            } else {
                // next_ is already past this word, so option() finds a separate value at next_.
                option(word);
            }
        }
        if (result_.status == 0) check();
        return std::move(result_);
    }

  private:
    void refuse(const std::string& line, bool withUsage = false) {
        result_.status = exit_status::kUsage;
        result_.error = "tlv: " + line + "\n" + (withUsage ? std::string(kUsageLine) : "");
    }

    void option(const std::string& word) {
        // Only long options are split, at the first '=': "--home=a=b" gives the value "a=b", while
        // "-h=x" stays whole and matches no row.
        const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string::npos;
        const std::string name = word.substr(0, equals);
        std::optional<std::string> value;
        if (equals != std::string::npos) value = word.substr(equals + 1);
        auto& line = result_.line;
        if (name == "--home") {
            if (line.home) return refuse("--home is given twice");
            line.home = true;
            // Only a separate word is tested against the menu's choices: --home=6 does name a
            // folder 6. In "--home -- x" the "--" counts as an option, so no folder is taken and x
            // becomes an operand.
            if (value) {
                if (value->empty()) return refuse("--home=: the folder is missing");
                line.homeGiven = *value;
            } else if (next_ < arguments_.size() && !isOption(arguments_[next_]) &&
                       !menuChoice(arguments_[next_])) {
                line.homeGiven = arguments_[next_++];
            }
            return;
        }
        if (name == "--at") {
            if (value) {
                line.at = *value;
            } else if (next_ < arguments_.size()) {
                line.at = arguments_[next_++];
            } else {
                // Not refused yet: whether --at belongs here at all depends on --world, which may
                // stand anywhere on the line.
                atMissing_ = true;
            }
            return;
        }
        const OptionRow* row = rowNamed(name);
        if (!row) return refuse("no such option: " + name, true);
        // Kept apart from line.option, so that "--cities --help" is no clash of two actions.
        if (row->action == Action::kHelp || row->action == Action::kVersion) {
            (row->action == Action::kHelp ? help_ : version_) = row;
            if (value) return refuse(std::string(row->name) + " takes no value");
            return;
        }
        // The same action given twice passes.
        if (line.option && line.option != row)
            return refuse(std::string(line.option->name) + " and " + std::string(row->name) +
                          " do not go together");
        line.option = row;
        if (value) {
            if (row->words == Words::kNone)
                return refuse(std::string(row->name) + " takes no value");
            // --set-rule=Europe/Warsaw thus leaves the same words as --set-rule Europe/Warsaw.
            line.words.push_back(*value);
        }
    }

    // The line as a whole: --help, then --version, answer whatever else it asks; an action
    // takes the words its row allows; --at goes with --world alone.
    void check() {
        auto& line = result_.line;
        if (help_ || version_) {
            const OptionRow* asked = help_ ? help_ : version_;
            // "--help x" is refused, but "--changes x --help" gives the help, since x belonged to
            // the action that is dropped.
            if (!line.option && !line.words.empty())
                return refuse(std::string(asked->name) + " takes no words: " + line.words[0]);
            line.option = asked;
            line.words.clear();
            return;
        }
        const bool world = line.action() == Action::kWorld;
        if ((line.at || atMissing_) && !world) return refuse("no such option: --at", true);
        if (atMissing_)
            return refuse("--world --at: the moment is missing: --at \"YYYY-MM-DD HH:MM\"");
        // With no action the words are left as they are, for the menu.
        if (!line.option) return;
        if (line.option->words == Words::kNone && !line.words.empty())
            return refuse(std::string(line.option->name) + " takes no words: " + line.words[0]);
        if (line.option->words == Words::kSome && line.words.empty()) {
            // Set without refuse(), because the row's text already has its "tlv: " and line end.
            result_.status = exit_status::kUsage;
            result_.error = std::string(line.option->missing);
        }
    }

    std::span<const std::string> arguments_;
    std::size_t next_ = 0;
    bool operandsOnly_ = false, atMissing_ = false;
    const OptionRow* help_ = nullptr;
    const OptionRow* version_ = nullptr;
    ParsedLine result_;
};

}  // namespace

ParsedLine parseCommandLine(std::span<const std::string> arguments) {
    return Parser(arguments).run();
}

}  // namespace cli
