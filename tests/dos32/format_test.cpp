// The DOS program's snprintf against the C library's, on the conversions the program uses
// and their neighbours.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "dos32/format.h"

namespace {

// Returns the count and the whole buffer as one string, so a comparison covers the return value,
// the terminator and the bytes left alone. The buffer has one '#' more than the size passed on; a
// write past the limit would change that last byte and show up as a difference.
std::string ours(std::size_t size, const char* format, ...) {
    std::string buffer(size + 1, '#');
    std::va_list arguments;
    va_start(arguments, format);
    const int n = dos32::formatText(buffer.data(), size, format, arguments);
    va_end(arguments);
    return std::to_string(n) + ":" + buffer;
}

std::string theirs(std::size_t size, const char* format, ...) {
    std::string buffer(size + 1, '#');
    std::va_list arguments;
    va_start(arguments, format);
    const int n = std::vsnprintf(buffer.data(), size, format, arguments);
    va_end(arguments);
    return std::to_string(n) + ":" + buffer;
}

// The stringized arguments name the failing call, since one test holds many of them.
#define SAME(size, ...) \
    EXPECT_EQ(ours(size, __VA_ARGS__), theirs(size, __VA_ARGS__)) << #__VA_ARGS__

TEST(DosFormat, AgreesWithTheCLibrary) {
    SAME(32, "%02d/%02d/%04d  %.9s", 1, 25, 1992, "Saturday, and more");
    SAME(32, "%02d", 7);
    SAME(32, "%2d|%-4d|%04d|%+d|% d", 5, 5, -5, 5, 5);
    SAME(32, "%c%d", '-', 12);
    // The lowest int is written as a subtraction because 2147483648 alone does not fit an int
    // before the minus applies.
    SAME(32, "%d %i %u", -2147483647 - 1, 0, 4294967295u);
    SAME(32, "%x %X %08x", 0xBEEFu, 0xBEEFu, 0x1Fu);
    SAME(32, "%lld %llu", -9223372036854775807LL - 1, 18446744073709551615ULL);
    SAME(32, "%ld %hd %hhd", -70000L, 70000, 300);
    SAME(32, "%zu %5s|%-5s|%.2s", static_cast<std::size_t>(42), "ab", "ab", "abc");
    SAME(32, "%*d|%-*d|%.*s", 4, 1, 4, 2, 2, "xyz");
    SAME(32, "100%% %.0d|%.3d", 0, 7);
    // The full text is 44 characters, so in 32 bytes it is also cut, to 31 and a terminator.
    SAME(32, "TLV stopped: CPU exception %d at %08X.\r\n", 13, 0x1234ABu);
}

TEST(DosFormat, CutsAtTheBufferAndStillCountsTheWholeText) {
    SAME(5, "%s", "a longer text");
    SAME(1, "%d", 12345);
    // With size 0 nothing may be written, not even a terminator: the expected string is "5:#".
    SAME(0, "%d", 12345);
    SAME(4, "%04d", 7);
}

}  // namespace
