// The menu's one table of choices, as the menu, the start-up argument and the command line read
// it: a number or a letter in either case, or a function key, the first row that matches.
#include "shell/menu_choices.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(MenuChoices, ByCharacterOrKeyTheFirstRowThatMatches) {
    struct Case {
        char c;
        int key;
        std::optional<Choice> chosen;
    };
    const Case cases[] = {
        {'1', 0, Choice::kInstall},
        {'i', 0, Choice::kInstall},
        {'I', 0, Choice::kInstall},
        {'5', 0, Choice::kRules},
        {'r', 0, Choice::kRules},
        {'4', 0, Choice::kCalibrate},
        {'c', 0, Choice::kCalibrate},
        {'7', 0, Choice::kCities},
        {'E', 0, Choice::kCities},
        {'6', 0, Choice::kWorld},
        {'w', 0, Choice::kWorld},
        {'x', 0, Choice::kExit},
        {'X', 0, Choice::kExit},
        // The empty choice (0xFF) left with a function key: the key's choice.
        {'\xFF', dos::kF1, Choice::kInstall},
        {'\xFF', dos::kF5, Choice::kRules},
        {'\xFF', dos::kF4, Choice::kCalibrate},
        {'\xFF', dos::kF7, Choice::kCities},
        {'\xFF', dos::kF6, Choice::kWorld},
        // A character and another row's key: the earlier row.
        {'5', dos::kF1, Choice::kInstall},
        {'1', dos::kF5, Choice::kInstall},
        {'6', dos::kF7, Choice::kCities},
        // Nothing else is a choice, nor are the keys without one.
        {'2', 0, std::nullopt},
        {'Q', 0, std::nullopt},
        {' ', 0, std::nullopt},
        {'\xFF', dos::kF2, std::nullopt},
        {'\xFF', 0, std::nullopt},
    };
    for (const Case& k : cases)
        EXPECT_EQ(choiceOf(k.c, k.key), k.chosen) << "'" << k.c << "' with key " << k.key;
}

// By its character alone, as the command line asks whether a word is a choice: exactly the
// menu's seventeen characters.
TEST(MenuChoices, TheCharactersAlone) {
    int choices = 0;
    for (int c = 1; c < 256; ++c)
        if (choiceOf(static_cast<char>(c))) ++choices;
    EXPECT_EQ(choices, 17);
    for (char c : std::string_view("14567ICRWEXicrwex")) EXPECT_TRUE(choiceOf(c)) << c;
}

}  // namespace
}  // namespace shell
