// The main menu's screen map TZ-MENU.
#pragma once

#include "screen/screen_image.h"

namespace shell {

constexpr int kChoiceRow = 14, kChoiceColumn = 39;

screen::ScreenImage menuMap();

}  // namespace shell
