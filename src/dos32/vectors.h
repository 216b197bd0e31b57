// The interrupt vectors and DOS settings TLV.EXE holds while it runs, taken from DOS at the
// start and given back, as they were, at the end.
#pragma once

namespace dos32 {

// Ctrl-Break (1Bh), Ctrl-C (23h) and the critical-error handler (24h) become the program's,
// and DOS's Ctrl-C checking (BREAK) is turned off, so that Ctrl-C stays a key.
void takeVectors();
void giveBackVectors();

}  // namespace dos32
