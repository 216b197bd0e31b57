// The main menu's choices in one table: the characters that choose each (its number and its
// letter in either case) and its function key. The menu, the start-up argument and tlv's
// command line (where a word that is a choice is no folder of --home) all read it.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/dos_keys.h"

namespace shell {

enum class Choice { kInstall, kRules, kCalibrate, kCities, kWorld, kExit };

struct MenuChoice {
    std::string_view characters;
    std::optional<int> key;  // its function key, if it has one
    Choice choice;
};

// In the order the menu looks: the first entry that matches the typed character or the ending
// key is carried out.
constexpr std::array<MenuChoice, 6> kMenuChoices = {{
    {"1Ii", dos::kF1, Choice::kInstall},
    {"5Rr", dos::kF5, Choice::kRules},
    {"4Cc", dos::kF4, Choice::kCalibrate},
    {"7Ee", dos::kF7, Choice::kCities},
    {"6Ww", dos::kF6, Choice::kWorld},
    {"Xx", std::nullopt, Choice::kExit},
}};

// The choice a character names, by the character alone.
constexpr std::optional<Choice> choiceOf(char c) {
    for (const auto& entry : kMenuChoices)
        if (entry.characters.find(c) != std::string_view::npos) return entry.choice;
    return std::nullopt;
}

// The choice a character or an ending key names, the first match in the table's order.
constexpr std::optional<Choice> choiceOf(char c, int key) {
    for (const auto& entry : kMenuChoices)
        if (entry.characters.find(c) != std::string_view::npos || entry.key == key)
            return entry.choice;
    return std::nullopt;
}

}  // namespace shell
