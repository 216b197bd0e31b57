/*
 * Builds the fixed backgrounds of the two installation screens. Each starts from the same blank
 * map and shared title box, then adds a rule, a framed lower panel, its prompts and a 16-entry
 * palette. Order matters, since a later call overdraws the cells of an earlier one. The prompts
 * leave gaps where the input fields are bound.
 */
#include "install/install_maps.h"

#include <array>
#include <string_view>

namespace install {
namespace {

constexpr std::array<std::string_view, 4> kNotice = {
    "ZONE-FIX keeps your DOS PC's clock on local",
    "time, changing to and from Daylight Savings",
    "Time on its own; TLV shows the time worldwide.",
    "Free software under the MIT licence.",
};

// The title box both screens share, with its own colours.
void titleBox(screen::ScreenImage& map, std::uint8_t frame, std::uint8_t title,
              std::uint8_t inside) {
    map.doubleFrame(4, 13, 10, 66, frame);
    for (int row = 5; row <= 9; ++row) map.fill(row, 14, 65, ' ', row == 5 ? title : inside);
    map.text(5, 29, "Software Installation Utility", title);
    for (std::size_t i = 0; i < kNotice.size(); ++i) {
        // Centres each line in the 52 columns 14 to 65: the 36-character licence line gets (52 -
        // 36) / 2 = 8, so column 22. A line over 52 characters would wrap the unsigned
        // subtraction.
        const int column = 14 + static_cast<int>((52 - kNotice[i].size()) / 2);
        map.text(6 + static_cast<int>(i), column, kNotice[i], inside);
    }
}

screen::ScreenImage blankMap() {
    screen::ScreenImage map;
    for (int row = 1; row <= screen::kMapRows; ++row) map.fill(row, 1, 80, ' ', 0x0F);
    map.paint(1, 49, 80, 0x0D);
    map.paint(2, 49, 80, 0x0D);
    map.border = 0;
    return map;
}

}  // namespace

screen::ScreenImage directoryMap() {
    screen::ScreenImage map = blankMap();
    titleBox(map, 0x36, 0x3E, 0x3F);
    map.fill(13, 15, 64, screen::box::kSingleHorizontal, 0x76);
    map.doubleFrame(16, 7, 23, 72, 0x74);
    for (int row = 17; row <= 22; ++row) map.fill(row, 8, 71, ' ', 0x7F);
    // Twenty characters from column 15 end at 34, so the one-character drive field bound at column
    // 35 follows directly.
    map.text(17, 15, "Enter Drive Letter: ", 0x7E);
    map.text(19, 15, "Enter Directory Name:", 0x7E);
    map.fill(20, 8, 71, ' ', 0x7E);
    map.text(20, 9, "\\", 0x7E);
    map.paint(18, 15, 64, 0x7E);
    map.paint(21, 15, 64, 0x7E);
    map.text(22, 9, "Press [F3] to Accept the above information or [Escape] to exit", 0x74);
    map.palette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                   0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    return map;
}

screen::ScreenImage batchMap() {
    screen::ScreenImage map = blankMap();
    titleBox(map, 0x76, 0x7E, 0x7F);
    map.fill(13, 15, 64, screen::box::kSingleHorizontal, 0x57);
    map.doubleFrame(16, 7, 23, 72, 0x57);
    for (int row = 17; row <= 22; ++row) map.fill(row, 8, 71, ' ', 0x5F);
    map.text(17, 9, "In order for our software to do you any good, it needs to be", 0x5F);
    map.text(18, 9, "run on a regular basis. One of the best ways to accomplish this", 0x5F);
    map.text(19, 9, "is to add the following statement to your", 0x5F);
    map.paint(19, 51, 71, 0x5E);
    map.paint(20, 8, 71, 0x5D);
    map.text(21, 9, "Press [F1] now and we will add this for you... Or you may add", 0x5F);
    // Columns 9 to 54 hold the text up to "you...", so only the F1 offer changes colour.
    map.paint(21, 8, 54, 0x5C);
    map.text(22, 9, "it yourself by pressing [Escape] to exit WITHOUT changing.", 0x5F);
    // Differs from the directory screen's palette in entries 5, 12, 13 and 14, the ones attributes
    // 0x5C to 0x5E draw on.
    map.palette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x08, 0x14, 0x07,
                   0x38, 0x39, 0x3A, 0x3B, 0x34, 0x2B, 0x02, 0x3F};
    return map;
}

}  // namespace install
