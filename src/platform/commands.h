// The command lines the program runs, carried out in-process; nothing is handed to a shell, so a
// name in a command line is only ever a name.
#pragma once

#include "platform/files.h"
#include "platform/platform.h"

namespace platform {

class InProcessCommands : public Commands {
  public:
    InProcessCommands(Display& display, Files& files) : display_(display), files_(files) {}
    // "MODE CO80", "CLS" and "COPY <from> <to> [> NUL]"; any other command line is refused (1).
    int run(std::string_view commandLine) override;

  private:
    Display& display_;
    Files& files_;
};

}  // namespace platform
