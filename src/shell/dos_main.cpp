// TLV.EXE, the program in DOS: the menu program over the DOS platform, started by the 32-bit
// start (src/dos32) once the CPU is in protected mode. Every way out gives DOS its screen
// and vectors back first.
#include <memory>
#include <string>

#include "dos32/real_mode.h"
#include "dos32/runtime_failure.h"
#include "platform/dos/dos_platform.h"
#include "screen/fatal.h"
#include "shell/program.h"

namespace {

platform::DosPlatform* running = nullptr;

void giveBack() {
    if (running) running->giveBack();
}

// The runtime's last word (memory gone): the screen given back, then the message.
void endWithMessage(const char* message, int) {
    giveBack();
    platform::writeThroughDos(message);
}

// The command tail DOS leaves at PSP:80h: its length, then the text (ended by CR).
std::string commandTail() {
    const std::uint32_t psp = dos32::pspSegment() * 16u;
    const auto* tail = dos32::atLinear<const char>(psp + 0x80);
    const auto length = static_cast<std::size_t>(static_cast<unsigned char>(tail[0]));
    return std::string(tail + 1, length > 126 ? 126 : length);
}

}  // namespace

namespace screen {

// The DOS build's stop: no exceptions to carry it to main, so it gives back and ends here.
void stop(std::string message, int status) {
    giveBack();
    if (!message.ends_with("\n")) message += "\r\n";
    platform::writeThroughDos(message);
    dos32::exitToDos(status);
}

}  // namespace screen

int tlvDosMain() {
    platform::DosPlatform dos;
    running = &dos;
    dos32::setFailureHandler(endWithMessage);
    // The program's records (some 40 KB) live on the heap, not the 64 KB stack.
    const auto program = std::make_unique<shell::Program>(dos.platform);
    const int status = program->TLV(commandTail());
    dos.giveBack();
    return status;
}
