// The command lines the program runs, carried out in-process; nothing is handed to a shell, so a
// name in a command line is only ever a name.
#pragma once

#include "platform/platform.h"

namespace platform {

class InProcessCommands : public Commands {
  public:
    explicit InProcessCommands(Display& display) : display_(display) {}
    // "MODE CO80" and "CLS"; any other command line is refused (1). The installer's copies are
    // Files::copy calls, never command lines.
    int run(std::string_view commandLine) override;

  private:
    Display& display_;
};

}  // namespace platform
