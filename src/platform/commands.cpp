#include "platform/commands.h"

#include <cctype>
#include <string>

#include "platform/files.h"  // the DOS error codes

namespace platform {
namespace {

std::string normalised(std::string_view line) {
    std::string out;
    bool blank = false;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

int InProcessCommands::run(std::string_view commandLine) {
    const std::string command = normalised(commandLine);
    if (command == "MODE CO80") {
        // The terminal is the 80 x 25 colour text screen; the mode needs no switching, only a
        // screen large enough, which the display layer watches for.
        return display_.hasTextScreen() ? dos_error::kNone : dos_error::kInvalidFunction;
    }
    if (command == "CLS") {
        for (int row = 1; row <= kVisibleRows; ++row)
            for (int column = 1; column <= kColumns; ++column) {
                display_.character(row, column) = ' ';
                display_.attribute(row, column) = 0x07;
            }
        display_.setCursor(1, 1);
        return dos_error::kNone;
    }
    return dos_error::kInvalidFunction;
}

}  // namespace platform
