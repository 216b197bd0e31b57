/*
 * Runs the interactive session from start-up to the end of the menu. The home directory is worked
 * out first, because settling cut-short saves and finding the companion files both build their
 * paths from it; only then is the display set up. A start-up argument may open one screen before
 * the menu appears. After that the loop reads a character and an ending key through the bound
 * field, turns them into a choice and hands it to a screen, which shares the path slots or the
 * rules map with others.
 */
#include "shell/program.h"

#include <algorithm>

#include "editors/rules_map.h"
#include "platform/dos_keys.h"
#include "platform/files.h"
#include "rules/rules_file.h"
#include "screen/bind_field.h"
#include "screen/fatal.h"
#include "shell/menu_map.h"

namespace shell {
namespace {

// Marks a field in which nothing has been typed. No entry of kMenuChoices holds this character, so
// it names no choice by itself.
constexpr std::uint8_t kEmptyChoice = 0xFF;

// Keys that move about in the menu and do nothing there.
constexpr std::array<int, 10> kIgnoredKeys = {
    dos::kCtrlPageUp, dos::kCtrlPageDown, dos::kPageUp, dos::kPageDown, dos::kUp,
    dos::kDown,       dos::kLeft,         dos::kRight,  dos::kHome,     dos::kEnd};

}  // namespace

Program::Program(platform::Platform& platform)
    : platform_(platform),
      service_(platform),
      menu_(menuMap()),
      rulesMap_(editors::rulesMap()),
      rules_(service_, home_),
      cities_(service_),
      calibration_(service_),
      world_(service_),
      selectDirectory_(service_),
      batchScreen_(service_) {
    menuHelp_.fill(' ');
}

void Program::buildHomeDirectory() {
    auto& files = platform_.files;
    const char drive = files.currentDrive();
    std::string directory = files.currentDirectory(drive);
    if (directory.size() > rules::kDirectoryLength) directory.resize(rules::kDirectoryLength);
    // Drive C with the current directory TLV gives C:\TLV; a directory longer than its slot was
    // cut above.
    home_ = std::string(1, drive) + ":\\" + directory;
}

void Program::settleSaves() {
    // A save cut short (in DOS a save takes several steps) is settled before anything is read:
    // the rules file and the city file are each there whole, the old one or the new.
    for (const std::string_view name : {rules::kFileName, kCityFile})
        platform_.files.settleSave(platform::joinPath(home_, name));
}

// Stops at the first file that fails, so the slots after it are not refreshed. Needs home_ set
// beforehand, and must run again whenever home_ changes, since each slot is joined from it.
int Program::checkCompanionFiles(std::string& message) {
    refusedCompanion_.clear();
    paths_.setPath(rules::PathSlot::kMark, "");
    for (const rules::PathSlot k : rules::kFileSlots) {
        paths_.setPath(k, platform::joinPath(home_, companionFile(k)));
        const platform::FileStatus opened = platform_.files.probe(paths_.path(k));
        const int error = opened.error;
        if (error != 0) {
            refusedCompanion_ = error == platform::dos_error::kAccessDenied ? opened.reason : "";
            const auto slot = paths_.slot(k);
            message = "Cannot Find: ";
            message.append(slot.begin(), slot.end());
            message += "\r\n";
            message += kMustRunFromHome;
            message += "\a\r\n";
            return error;
        }
    }
    return 0;
}

void Program::bindChoiceField() {
    menuBlock_.helpRow = 25;
    menuBlock_.helpWidth = 80;
    menuBlock_.idleTimeout = 600;
    menuBlock_.normalAttribute = 0x2F;
    menuBlock_.clockRow = 1;
    menuBlock_.clockColumn = 63;
    menuBlock_.clockFormat = screen::ClockFormat::kT12DLong;
    screen::bindField(service_, menuBlock_, 1, {kChoiceRow, kChoiceColumn, 1}, choice_, menuHelp_,
                      pictures_.at(screen::PictureBlock::kUpper));
}

// The empty mark counts as valid so that a function key pressed in an untouched field gets through
// to the dispatch.
bool Program::validChoice(std::uint8_t c) const {
    return c == kEmptyChoice || choiceOf(static_cast<char>(c)).has_value();
}

void Program::carryOut(std::optional<Choice> chosen) {
    if (!chosen) return;
    switch (*chosen) {
        case Choice::kRules:
            service_.VIDEOCLR();
            rules_.TZRULES(rulesMap_);
            break;
        case Choice::kCities:
            service_.VIDEOCLR();
            cities_.TLVECITY(rulesMap_, paths_);
            break;
        case Choice::kCalibrate:
            service_.VIDEOCLR();
            calibration_.TLVSETIM();
            break;
        case Choice::kWorld:
            service_.VIDEOCLR();
            world_.TLVWORLD(paths_);
            break;
        case Choice::kInstall:
            installChoice();
            break;
        case Choice::kExit:  // ends only the menu's loop
            return;
    }
    service_.VIDEOPUT(menu_);
}

// The batch screen runs whether or not a directory was installed; rule stays kNotMoved unless it
// was.
void Program::installChoice() {
    service_.VIDEOCLR();
    auto rule = install::RuleOrigin::kNotMoved;
    if (selectDirectory_.TZSELDIR(paths_, installDrive_) == install::kInstalled) {
        rule = selectDirectory_.ruleOrigin();
        service_.VIDEOCLR();
        // The product now lives in the new directory: the home moves there and its companion
        // files must all be found again.
        const auto slot = paths_.slot(rules::kInstalledDirectory);
        // The slot is fixed in length and filled out with zeros, so the home ends at the first
        // zero, or at kHomeLength if there is none. It must be set before the check below, which
        // reads it.
        home_ = std::string(slot.begin(),
                            std::find(slot.begin(), slot.begin() + rules::kHomeLength, 0));
        std::string message;
        if (const int error = checkCompanionFiles(message); error != 0)
            screen::stop(message, error);
    }
    batchScreen_.TZINSTL2(paths_, rule);
}

void Program::runMenu() {
    auto& field = menuBlock_.field(1);
    for (;;) {
        menuBlock_.current = 1;
        service_.VIDEOIO(menuBlock_);
        const std::uint8_t c = choice_[0];
        if (!validChoice(c)) {
            service_.beep();  // the character stays until a valid one is typed
            continue;
        }
        const int key = field.endingKey;
        // Exit is tested by the character alone, before the table is searched with the key.
        // Otherwise X ended with F5 would open the rules, whose entry stands before Exit's.
        if (key == dos::kEscape || choiceOf(static_cast<char>(c)) == Choice::kExit) return;
        // A character typed and then left with an arrow key stays in the field and is not carried
        // out.
        if (std::find(kIgnoredKeys.begin(), kIgnoredKeys.end(), key) != kIgnoredKeys.end())
            continue;
        // Table order settles a conflict: 5 ended with F1 gives kInstall, because the first entry
        // matches the key before the second is tried for the character. An empty field ended with
        // a key outside the table gives nullopt, and nothing happens.
        carryOut(choiceOf(static_cast<char>(c), key));
        choice_[0] = kEmptyChoice;
    }
}

int Program::TLV(std::string_view argument) {
    while (!argument.empty() && argument.front() == ' ') argument.remove_prefix(1);
    buildHomeDirectory();
    settleSaves();
    // A drive given through startInstallation beforehand is kept.
    if (!installDrive_) installDrive_ = platform_.files.currentDrive();
    std::string message;
    if (const int error = checkCompanionFiles(message); error != 0) {
        platform_.console.write(message);  // before the terminal is touched
        return error;
    }
    platform_.display.setTextMode();
    bindChoiceField();
    menu_.border = 1;
    if (!argument.empty()) {
        // Only the first character counts, so "rules" opens the rules screen through its r.
        const auto first = static_cast<std::uint8_t>(argument.front());
        if (validChoice(first)) {
            // Carried out as a typed choice is: the chosen screen comes before the menu.
            choice_[0] = first;
            carryOut(choiceOf(static_cast<char>(first), 0));
        } else {
            service_.beep();
        }
    }
    service_.VIDEOPUT(menu_);
    choice_[0] = kEmptyChoice;
    runMenu();
    service_.VIDEOCLR();
    return 0;
}

}  // namespace shell
