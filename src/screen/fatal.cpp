#include "screen/fatal.h"

namespace screen {

// The Linux build: main catches the stop, gives the terminal back and writes the message.
void stop(std::string message, int status) {
    throw FatalStop(std::move(message), status);
}

}  // namespace screen
