// How the DOS program's runtime ends the program when the C++ library gives up (memory gone,
// a length beyond a container's): the program installs what gives the screen back first.
#pragma once

namespace dos32 {

using FailureHandler = void (*)(const char* message, int status);
// The default writes the message through DOS and ends the process.
void setFailureHandler(FailureHandler handler);
[[noreturn]] void fail(const char* message, int status);

}  // namespace dos32
