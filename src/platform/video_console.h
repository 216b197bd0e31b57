// DOS console output in text mode: characters go into video memory at the cursor, with CR, LF,
// wrapping at column 80, scrolling at row 25, and the ANSI colour and clear sequences.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

class VideoConsole {
  public:
    explicit VideoConsole(Display& display) : display_(display) {}
    void write(std::string_view text, const std::function<void()>& bell);

  private:
    void put(std::uint8_t c);
    void newLine();
    void escape(char final);

    Display& display_;
    std::uint8_t attribute_ = 0x07;
    enum class State { kText, kEscape, kControl };
    State state_ = State::kText;
    std::string parameters_;  // the parameter bytes of a control sequence being collected
};

}  // namespace platform
