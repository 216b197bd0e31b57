// The terminal's description from the terminfo database (libtinfo): the only file that speaks
// to it, so that term.h's macros reach no other code.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/platform.h"

namespace platform::terminfo {

// Loads the entry for TERM for the terminal on standard output: false when there is none.
bool load();
// A string capability without its padding delays; empty when the terminal has none.
std::string string(const char* name);
// A parameterized string capability with its parameters filled in; empty for an empty one.
std::string withParameters(const std::string& format, long a, long b = 0);

// A parameterised capability whose sequences are worked out once for each set of arguments:
// a frame asks for the same cursor moves and colours over and over, and tiparm interprets
// its format afresh each time. Copies share what has been worked out.
class Parameterised {
  public:
    explicit Parameterised(std::string format)
        : format_(std::move(format)), made_(std::make_shared<Made>()) {}
    const std::string& operator()(long a, long b = 0) const;

  private:
    using Made = std::map<std::pair<long, long>, std::string>;
    std::string format_;
    std::shared_ptr<Made> made_;
};
// A numeric capability; -1 when absent.
int number(const char* name);
// A boolean capability.
bool flag(const char* name);

// Inside tmux, a request meant for the terminal outside, wrapped for tmux to pass through
// (tmux 3.3 and later, with allow-passthrough on); elsewhere nothing, as tmux drops it.
std::string throughTmux(const Environment& environment, const std::string& request);

}  // namespace platform::terminfo
