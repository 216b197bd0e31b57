// printf-style formatting for the DOS program, which has no C library: the conversions the
// program uses (d i u x X c s %, with flags, width, precision and the length modifiers),
// with snprintf's contract: at most size - 1 characters and a NUL, the full length returned.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace dos32 {

int formatText(char* buffer, std::size_t size, const char* format, std::va_list arguments);

}  // namespace dos32
