/*
 * Draws the main menu as a fixed screen image, from the background up: blank screen, title box,
 * cleared band, menu box, then the choices. Later calls paint over earlier ones, so the order of
 * fills, frames and text matters.
 */
#include "shell/menu_map.h"

#include <array>
#include <string_view>

namespace shell {
namespace {

// A menu line with the letters that pick the choice shown brighter.
struct MenuLine {
    int row;
    std::string_view text;
    // Counted from 0, so each must be less than the text's length.
    std::array<int, 2> highlighted;  // positions within the text
};

constexpr std::array<MenuLine, 6> kLines = {{
    {16, "1 - Install Software", {0, 4}},
    {19, "4 - Calibrate Current System Time", {0, 4}},
    {20, "5 - Change Rules (when DST ends/begins)", {0, 11}},
    {21, "6 - Around the World in 24 Hours", {0, 15}},
    {22, "7 - Edit Cities Database/Rules", {0, 4}},
    {23, "X - Exit to DOS", {0, 5}},
}};

}  // namespace

screen::ScreenImage menuMap() {
    screen::ScreenImage map;
    for (int row = 1; row <= screen::kMapRows; ++row) map.fill(row, 1, 80, ' ', 0x0F);
    map.doubleFrame(3, 18, 9, 63, 0x3B);
    // The inside of the frame just drawn: one row and one column in from each edge.
    for (int row = 4; row <= 8; ++row) map.fill(row, 19, 62, ' ', 0x3F);
    map.text(4, 21, "TOLVANE! - Main Menu    Ver. 1.03b", 0x35);
    for (int row = 10; row <= 12; ++row) map.fill(row, 14, 67, ' ', 0x0A);
    map.doubleFrame(13, 18, 24, 63, 0x74);
    for (int row = 14; row <= 23; ++row) map.fill(row, 19, 62, ' ', 0x7F);
    map.fill(14, 25, 58, ' ', 0x7E);
    // Fourteen characters from column 25 end at 38, leaving kChoiceColumn (39) free for the
    // answer.
    map.text(14, 25, "Enter Choice: ", 0x7E);
    map.text(14, 42, "(or Press [F1-7])", 0x7E);
    map.paint(15, 24, 58, 0x76);
    for (const auto& line : kLines) {
        map.text(line.row, 21, line.text, 0x7F);
        // Changes the colour and keeps the character: in row 20, position 11 is the R of Rules, at
        // column 32.
        for (int at : line.highlighted) map.attribute(line.row, 21 + at) = 0x79;
    }
    map.border = 1;
    map.palette = {0x00, 0x01, 0x02, 0x18, 0x04, 0x36, 0x14, 0x07,
                   0x38, 0x39, 0x3A, 0x2B, 0x3C, 0x3D, 0x3E, 0x3F};
    return map;
}

}  // namespace shell
