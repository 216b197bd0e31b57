// The few faults on which the program stops: the message goes to the console after the
// screen has been given back. How the program stops is the build's: on Linux the fault is
// thrown to main, which restores the terminal first; in DOS, which has no exceptions, the DOS
// start restores the screen and ends the process itself.
#pragma once

#include <stdexcept>
#include <string>

namespace screen {

struct FatalStop : std::runtime_error {
    FatalStop(std::string message, int status)
        : std::runtime_error(message), text(std::move(message)), exitStatus(status) {}
    std::string text;
    int exitStatus;
};

// Stops the program with the message and the exit status; never returns.
[[noreturn]] void stop(std::string message, int status);

}  // namespace screen
