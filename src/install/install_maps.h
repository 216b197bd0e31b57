// The screen maps of the two installation screens, TZ-INSTL and TZ-INST2.
#pragma once

#include "screen/screen_image.h"

namespace install {

screen::ScreenImage directoryMap();  // TZ-INSTL
screen::ScreenImage batchMap();      // TZ-INST2

}  // namespace install
