// Whole screens kept as golden images (support/screen_image.h). A test compares what its
// screen shows with tests/golden/<name>.screen; with TLV_UPDATE_GOLDEN=1 in the environment it
// writes the file instead, to be looked at and committed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/screen_image.h"

namespace testing_support {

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
    ADD_FAILURE() << name << ".screen " << firstDifference(golden, image);
}

}  // namespace testing_support
