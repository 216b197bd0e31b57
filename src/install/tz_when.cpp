/*
 * Builds one string of console output, two escape sequences followed by 21 rows of 80 columns, and
 * shows it on a newly cleared screen. adviceText only composes the string, which TZWHEN sends in a
 * single write before it waits.
 */
#include "install/tz_when.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "calendar/timed_wait.h"

namespace install {
namespace {

// Rows 2 to 22 of the advice text; the text keeps "~" for the apostrophe, as it always has.
constexpr std::array<std::string_view, 21> kRows = {
    "",  // the rule, drawn below
    "Before you go to the next screen, please give some thought to the following.",
    "Tolvane! must run its resetting utility (ZONE-FIX.COM) often to do its",
    "job correctly. What is \"often\"? For most people, once a day is sufficient, and",
    "putting the command to run ZONE-FIX in your AUTOEXEC.BAT file is all that~s",
    "needed -- assuming that you turn the power off and back on, or reboot (the",
    "\"3-finger salute\", Control + Alternate + Delete) at least once a day.",
    "\xFF",
    "Some computers are left powered on all the time. If you reboot at least once",
    "a day (on the average), whether deliberately or not, you~ll have no problem.",
    "\xFF",
    "If you don~t reboot at least once a day, you should use the installer to put",
    "its command in one or more batch files which run more frequently. There is",
    "very little overhead associated with Tolvane!; this won~t be a burden.",
    "\xFF",
    "Finally, if you live in some part of the world that doesn~t observe Daylight",
    "Savings Time, you shouldn~t install ZONE-FIX anywhere at all, unless you want",
    "your computer to be out of sync with its surroundings.",
    "\xFF",
    "",  // the rule again
    "   Press any key to continue",
};

std::string rule() {
    // 24 blanks and 31 line characters make 55; the padding in adviceText adds 25 blanks, which
    // centres the rule.
    return std::string(24, ' ') + std::string(31, '\xC4');
}

}  // namespace

std::string adviceText() {
    // The colours, then the cursor to row 2, column 1: 16 characters, which with 21 rows of 80
    // make the 1,696.
    std::string text = "\x1b[45;1;37m\x1b[2;1H";
    // Indexes 0 and 19 must stay in step with the two empty entries of kRows.
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        // Each row fills the 80 columns, so the console's wrap takes the text to the next row.
        std::string row = (i == 0 || i == 19) ? rule() : std::string(kRows[i]);
        // A row longer than 80 would lose its end here.
        row.resize(80, ' ');
        text += row;
    }
    // One character replaces another, so the row widths hold.
    std::replace(text.begin(), text.end(), '~', '\'');
    return text;
}

void TZWHEN(platform::Platform& platform) {
    platform.display.setBorder(0);
    // Clearing must come before the write, or it would wipe the text.
    platform.commands.run("CLS");
    platform.console.write(adviceText());
    // Counted in tenths of a second: 600 / 10 = 60 seconds.
    const std::int16_t oneMinute = 600;
    calendar::WAIT_SS_H_KEY_PRESSED(platform, oneMinute);
}

}  // namespace install
