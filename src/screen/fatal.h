// The few faults on which the program stops: the message goes to the console after the
// terminal has been given back.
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

}  // namespace screen
