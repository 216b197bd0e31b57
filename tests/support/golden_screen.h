// Whole screens kept as golden images, as tmux's regress tests keep theirs: the 25 rows as
// UTF-8, then each row's attributes (two hex digits a cell), then the palette, the border and
// the cursor. A test compares what its screen shows with tests/golden/<name>.screen; with
// TLV_UPDATE_GOLDEN=1 in the environment it writes the file instead, to be looked at and
// committed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless.h"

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

inline void expectGoldenScreen(const platform::HeadlessDisplay& display, const std::string& name) {
    const std::string path = std::string(TLV_GOLDEN_DIR) + "/" + name + ".screen";
    const std::string image = screenImage(display);
    if (const char* update = std::getenv("TLV_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream(path, std::ios::binary) << image;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no golden image " << path << " (TLV_UPDATE_GOLDEN=1 makes it)";
    const std::string golden((std::istreambuf_iterator<char>(in)), {});
    if (golden == image) return;
    // The first line that differs, as a reader compares them.
    std::istringstream want(golden), got(image);
    std::string wanted, shown;
    for (int line = 1;; ++line) {
        const bool inGolden = static_cast<bool>(std::getline(want, wanted));
        const bool onScreen = static_cast<bool>(std::getline(got, shown));
        if (!inGolden && !onScreen) break;
        if (!inGolden) wanted = "(nothing)";
        if (!onScreen) shown = "(nothing)";
        if (wanted != shown) {
            ADD_FAILURE() << name << ".screen line " << line << " differs:\n  golden: " << wanted
                          << "\n  shown:  " << shown;
            return;
        }
    }
    ADD_FAILURE() << name << ".screen differs";
}

}  // namespace testing_support
