/*
 * Checks that UCONLY raises letters to capitals in place, byte by byte, for plain letters and for
 * accented ones in the DOS character set.
 */
#include "editors/uconly.h"

#include <gtest/gtest.h>

#include <vector>

namespace editors {
namespace {

TEST(Uconly, Table) {
    struct Case {
        std::vector<std::uint8_t> text;
        std::int16_t length;
        std::vector<std::uint8_t> result;
    };
    // The length limits the work: 2 leaves the c of abc alone, and 0 or -1 changes nothing. Bytes
    // such as 0x83 and 0x85 pass through unchanged.
    const Case cases[] = {
        {{'a', 'b', 'c'}, 3, {'A', 'B', 'C'}},
        {{'a', 'b', 'c'}, 2, {'A', 'B', 'c'}},
        {{0x82, 0x87, 0xA4}, 3, {0x90, 0x80, 0xA5}},
        {{0x94, 0x81, 0x84, 0x86}, 4, {0x99, 0x9A, 0x8E, 0x8F}},
        {{'z', '1', '{'}, 3, {'Z', '1', '{'}},
        {{0x83, 0x91, 0x85}, 3, {0x83, 0x91, 0x85}},
        {{'a', 'b'}, 0, {'a', 'b'}},
        {{'a', 'b'}, -1, {'a', 'b'}},
        {{'`', 'A', '@'}, 3, {'`', 'A', '@'}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> text = c.text;
        UCONLY(text, c.length);
        EXPECT_EQ(text, c.result) << c.length;
    }
}

}  // namespace
}  // namespace editors
