// The command lines the program runs, carried out in-process; nothing is handed to a shell, so a
// name in a command line is only ever a name.
#pragma once

#include "platform/files.h"
#include "platform/platform.h"

namespace platform {

class InProcessCommands : public Commands {
public:
    explicit InProcessCommands(Display& display) : display_(display) {}
    int run(std::string_view commandLine) override;

private:
    Display& display_;
};

}  // namespace platform
