// The signals a full-screen program must see through: each one caught and passed, through a
// pipe, to the key wait, so that none is lost between a check and poll() and the terminal is
// given back before the program ends or stops.
#pragma once

#include <optional>

namespace platform::terminal_signals {

// Catches every signal whose default would leave the terminal raw (a resize, a stop, the
// continue after it, and those that end the program); once, the first time.
void install();
// Catches one signal again after it was given its default action for a moment.
void catchAgain(int number);
// The descriptor that is readable while a caught signal waits to be taken.
int descriptor();
// The next caught signal, or nothing when none waits.
std::optional<int> take();
// Whether the signal's default action ends the program (of those caught).
bool terminates(int number);

}  // namespace platform::terminal_signals
