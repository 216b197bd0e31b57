// KEYFEED's log: moments in 8254 counts as microseconds since midnight, keys as four hex
// digits, and whole lines only when the buffer is full, the lines left out counted.
#include "dos/keyfeed_log.h"

#include <gtest/gtest.h>

#include <string>

namespace keyfeed {
namespace {

std::string timeOf(uint64_t counts) {
    Log log;
    log.line().addTime(counts).end();
    return log.text();
}

TEST(KeyfeedLog, MomentsAsMicroseconds) {
    constexpr uint64_t kTick = 65536;
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0\r\n"},
        {1, "0\r\n"},  // 0.84 us
        {2, "1\r\n"},
        {1193182, "1000000\r\n"},  // one second
        {1193183, "1000000\r\n"},
        {1193182 + 1193, "1000999\r\n"},                 // the microseconds padded to six digits
        {1092 * kTick, "59978538\r\n"},                  // the ticks of a minute, nearly
        {0x1800B0 * kTick - 1, "86399853030\r\n"},       // a BIOS day: 0x1800B0 ticks
        {36900 * uint64_t{1193182}, "36900000000\r\n"},  // 10:15:00
    };
    for (const auto& [counts, text] : cases) EXPECT_EQ(timeOf(counts), text) << counts;
}

TEST(KeyfeedLog, KeysAndNumbers) {
    Log log;
    log.line().add("key ").addHex(0x011B).add(" ").addHex(0xE0).add(" wait ").addNumber(65535);
    log.end();
    EXPECT_EQ(std::string(log.text()), "key 011B 00E0 wait 65535\r\n");
}

TEST(KeyfeedLog, ALineThatDoesNotFitIsLeftOutAndCounted) {
    Log log;
    const std::string line(100, 'x');  // with CR LF, 102 bytes
    for (unsigned i = 0; i < Log::kCapacity / 102; ++i) log.line().add(line.c_str()).end();
    const unsigned full = log.length();
    EXPECT_EQ(full, Log::kCapacity / 102 * 102);
    log.line().add(line.c_str()).end();
    log.line().add(line.c_str()).end();
    EXPECT_EQ(log.length(), full);  // no part of either
    log.line().add("k").end();      // a short one still fits
    EXPECT_EQ(log.length(), full + 3);
    log.clear();
    EXPECT_EQ(std::string(log.text()), "lost 2 lines\r\n");
    log.clear();
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace keyfeed
