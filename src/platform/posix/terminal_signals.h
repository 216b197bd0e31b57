// The signals a full-screen program must see through: each one caught and passed, through a
// signal descriptor, to the key wait, so that none is lost between a check and poll() and the
// terminal is given back before the program ends or stops. The faults, which cannot wait for the
// key wait, give the terminal back inside their handler.
#pragma once

#include <optional>
#include <string_view>

#include <termios.h>

namespace platform::terminal_signals {

// Catches every signal whose default would leave the terminal raw: a resize, a stop, the
// continue after it, and every one that ends the program (the real-time ones as this system
// numbers them); once, the first time. The file-size limit's signal is ignored, so that a
// write beyond it fails as a full disk does and the save says so.
void install();
// Lets the signal take its default action now (a stop, or the end of the program), then
// catches it again should the program go on.
void actAsDefault(int number);
// The descriptor that is readable while a caught signal waits to be taken.
int descriptor();
// The next caught signal, or nothing when none waits.
std::optional<int> take();
// Whether the signal's default action ends the program (of those caught).
bool terminates(int number);

// What gives the terminal back when a fault ends the program: these bytes written to standard
// output and these modes set on standard input. Kept until dropRestore(); the bytes are cut at
// a size no terminal's leaving needs.
void keepRestore(std::string_view bytes, const termios& modes);
void dropRestore();

// Gives the terminal back as a fault does (when it is taken), writes `line` to standard error
// and ends the program with `status`, with async-signal-safe calls only and no allocation: the
// way out when memory runs out, wherever that happens.
[[noreturn]] void endWithLine(std::string_view line, int status);

}  // namespace platform::terminal_signals
