// The tlv command: options, the real platform, and the ways out of the program, every one of
// which gives the terminal back as it was.
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/terminal.h"
#include "screen/fatal.h"
#include "shell/program.h"
#include "shell/usage.h"

int main(int argc, char** argv) {
    std::string argument;
    for (int i = 1; i < argc; ++i) {
        if (!argument.empty()) argument += ' ';
        argument += argv[i];
    }
    if (argument == "--help" || argument == "-h") {
        std::fputs(shell::kUsage.data(), stdout);
        return 0;
    }
    if (argument == "--version") {
        std::printf("tlv %s (TOLVANE! Ver. 1.03b)\n", TLV_VERSION);
        return 0;
    }

    platform::Terminal terminal;
    if (const auto error = terminal.files.locationError()) {
        std::fprintf(stderr, "tlv: %s\n", error->c_str());
        return 3;
    }
    try {
        shell::Program program(terminal.platform);
        const int status = program.TLV(argument);
        terminal.display.restore();
        return status;
    } catch (const screen::FatalStop& stop) {
        terminal.display.restore();
        const bool ended = stop.text.ends_with("\n");
        terminal.console.write(ended ? stop.text : stop.text + "\r\n");
        return stop.exitStatus;
    } catch (const platform::NotATerminal& e) {
        terminal.display.restore();
        std::fprintf(stderr, "tlv: %s\n", e.what());
        return 1;
    } catch (const platform::Interrupted& e) {
        terminal.display.restore();
        return 128 + e.signal;
    } catch (const platform::TerminalGone&) {
        terminal.display.restore();
        return 128 + SIGHUP;
    } catch (const std::exception& e) {
        terminal.display.restore();
        std::fprintf(stderr, "tlv: %s\n", e.what());
        return 1;
    }
}
