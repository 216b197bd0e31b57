// The rules screen map MAPTZ005, which the main program keeps and lends to the two rule screens.
#pragma once

#include "screen/screen_image.h"

namespace editors {

// The whole map as the program starts with it (the city line in rows 6-8).
screen::ScreenImage rulesMap();

// Puts the city screen's city line into rows 6-8: the city name, observe and GMT offset fields.
void putCityLine(screen::ScreenImage& map);

// Puts this screen's own panel into rows 6-8 (the bytes from the attribute of row 6, column 13
// to the attribute of row 8, column 65), where the city screen keeps its city line.
void putRulesPanel(screen::ScreenImage& map);

}  // namespace editors
