// TZWHEN: the advice text on how often the clock-resetting utility must run, written to the
// console in bright white on magenta, then a wait of at most a minute for a key.
#pragma once

#include <string>

#include "platform/platform.h"

namespace install {

// The 1,696 characters written to the console, with every "~" already turned into "'".
std::string adviceText();

void TZWHEN(platform::Platform& platform);

}  // namespace install
