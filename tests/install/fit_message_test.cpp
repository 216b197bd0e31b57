// Messages about paths fit the 80 columns of the help line and keep the path's ends readable.
#include "install/fit_message.h"

#include <gtest/gtest.h>

namespace install {
namespace {

std::string b(std::size_t n) {
    return std::string(n, 'B');
}

TEST(FitMessage, LongPathsGiveUpTheirMiddle) {
    // The path has 3 + 60 + 12 = 75 characters, so either message text pushes it past 80.
    const std::string deep = "C:\\" + std::string(60, 'B') + "\\TLVMENU.BAT";
    struct Case {
        std::string before, path, after, expected;
    };
    // The path gets what the text leaves. "Cannot write " takes 13, leaving 67: 32 from the front,
    // three dots, 32 from the end. The 39-character ending leaves 41, split 19, 3 and 19.
    const Case table[] = {
        {"Cannot write ", "C:\\TARNWELL\\TLVMENU.BAT", "",
         "Cannot write C:\\TARNWELL\\TLVMENU.BAT"},
        {"Cannot write ", deep, "", "Cannot write C:\\" + b(29) + "..." + b(20) + "\\TLVMENU.BAT"},
        {"", deep, " could not be written; it is unchanged.",
         "C:\\" + b(16) + "..." + b(7) + "\\TLVMENU.BAT could not be written; it is unchanged."},
    };
    for (const auto& c : table) {
        const std::string message = fitMessage(c.before, c.path, c.after);
        EXPECT_EQ(message, c.expected);
        EXPECT_LE(message.size(), 80u) << message;
    }
}

}  // namespace
}  // namespace install
