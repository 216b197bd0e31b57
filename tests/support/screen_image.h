// A whole screen as a golden image, as tmux's regress tests keep theirs: the 25 rows as UTF-8,
// then each row's attributes (two hex digits a cell), then the palette, the border and the
// cursor. The screen tests and the DOS screen dumps' converter write the same text.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>

#include "support/headless.h"

namespace testing_support {

inline std::string screenImage(const platform::HeadlessDisplay& display) {
    std::string image = display.screen();
    char hex[4];
    for (int row = 1; row <= platform::kVisibleRows; ++row) {
        for (int column = 1; column <= platform::kColumns; ++column) {
            std::snprintf(hex, sizeof hex, "%02X", display.attributeAt(row, column));
            image += hex;
        }
        image += '\n';
    }
    image += "palette";
    for (const std::uint8_t value : display.palette()) {
        std::snprintf(hex, sizeof hex, " %02X", value);
        image += hex;
    }
    image += "\nborder " + std::to_string(display.border()) + "\ncursor " +
             std::to_string(display.cursorRow()) + "," + std::to_string(display.cursorColumn()) +
             " shape " + std::to_string(static_cast<int>(display.cursorShape())) + "\n";
    return image;
}

// Where two images part, as a reader compares them: "line 3 differs:" and both lines.
inline std::string firstDifference(const std::string& golden, const std::string& image) {
    std::istringstream want(golden), got(image);
    std::string wanted, shown;
    for (int line = 1;; ++line) {
        const bool inGolden = static_cast<bool>(std::getline(want, wanted));
        const bool onScreen = static_cast<bool>(std::getline(got, shown));
        if (!inGolden && !onScreen) break;
        if (!inGolden) wanted = "(nothing)";
        if (!onScreen) shown = "(nothing)";
        if (wanted != shown)
            return "line " + std::to_string(line) + " differs:\n  golden: " + wanted +
                   "\n  shown:  " + shown;
    }
    return golden == image ? std::string() : "differs";
}

}  // namespace testing_support
