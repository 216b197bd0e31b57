// TZRULES: the local daylight-saving rules screen. It shows the rule of the rules file, steps
// each word through its names, takes typed times, and saves on F7.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "editors/rule_fields.h"
#include "rules/rules_file.h"
#include "screen/screen_image.h"
#include "screen/service.h"

namespace editors {

class TzRules {
  public:
    // homeDirectory is the main program's, read at every visit (it moves after an installation).
    TzRules(screen::ScreenService& service, const std::string& homeDirectory)
        : service_(service), home_(homeDirectory) {}

    // Runs the screen on the lent map until F7 (save) or Escape.
    void TZRULES(screen::ScreenImage& map);

    const rules::RulesRecord& record() const { return record_; }

  private:
    RuleWords words() const;
    void setWords(const RuleWords& words);
    // The help line of the save: empty when it went through.
    std::string save();
    // The help line: the usual one, or the note that the rule keeps no daylight-saving time.
    std::string_view helpText() const;

    screen::ScreenService& service_;
    const std::string& home_;
    rules::RulesRecord record_ = rules::RulesRecord::initial();
    rules::SavedFile saved_;  // what this visit read, for its save to compare with
    RuleFields fields_;       // the edit items, kept from one visit to the next
    std::array<std::uint8_t, 80> help_{};
};

// The help text of both rule screens (a failed save shows its own message for one step).
constexpr std::string_view kRulesHelp =
    "Press [F7] to Exit and SAVE Changes - Or Press [Escape] to EXIT Without Saving  ";
// The help line while the rule's two changes fall on the same moment, which means never.
constexpr std::string_view kNoDaylightHelp =
    "No daylight-saving time: both changes at one moment. [F7] Save  [Escape] Exit   ";

}  // namespace editors
