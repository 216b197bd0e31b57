/*
 * Runs WAIT_SS_H_KEY_PRESSED on a headless platform with scripted keys and a clock that the wait
 * itself moves on. The wait ends at its length, given in tenths of a second, or at a key, which it
 * takes from the keyboard.
 */
#include "calendar/timed_wait.h"

#include <gtest/gtest.h>

#include "support/headless.h"

namespace calendar {
namespace {

using namespace std::chrono_literals;

class TimedWait : public ::testing::Test {
  protected:
    // Waits and returns the seconds the headless clock moved on.
    double waitFor(std::int16_t tenths) {
        const auto before = host.keyboard.waited();
        WAIT_SS_H_KEY_PRESSED(host.platform, tenths);
        return std::chrono::duration<double>(host.keyboard.waited() - before).count();
    }
    platform::Headless host;
};

TEST_F(TimedWait, EndsAtTheWaitLength) {
    struct Case {
        std::int16_t tenths;
        double atLeast, atMost;
    };
    // One clock step of the day numbers is 86.4 ms.
    const Case cases[] = {
        {600, 60.0, 60.0 + 0.0864 * 2}, {25, 2.5, 2.5 + 0.0864 * 2}, {0, 0.0001, 0.0864 * 2}};
    for (const auto& c : cases) {
        // A new platform for each case starts waited() and waits() afresh. The key comes after 120
        // s, past the longest wait of 60 s, so only the length can end it.
        platform::Headless fresh;
        fresh.clock.set(1992, 1, 25, 10, 15, 0);
        fresh.keyboard.pause(120s).byte('z');
        WAIT_SS_H_KEY_PRESSED(fresh.platform, c.tenths);
        const double waited = std::chrono::duration<double>(fresh.keyboard.waited()).count();
        EXPECT_GE(waited, c.atLeast) << c.tenths;
        EXPECT_LE(waited, c.atMost) << c.tenths;
        EXPECT_LT(fresh.keyboard.waits(), 10) << "no busy loop";
    }
}

TEST_F(TimedWait, RunsAcrossMidnight) {
    // 300 tenths are 30 s: 23:59:50 becomes 00:00:20 on 1 January 1993.
    host.clock.set(1992, 12, 31, 23, 59, 50);
    host.keyboard.pause(120s);
    EXPECT_NEAR(waitFor(300), 30.0, 0.2);
    EXPECT_EQ(host.clock.now().year, 1993);
    EXPECT_EQ(host.clock.now().second, 20);
}

TEST_F(TimedWait, AWaitingKeyEndsTheWaitAndIsUsedUp) {
    host.keyboard.byte('a').byte('b');
    EXPECT_LT(waitFor(600), 0.1);
    EXPECT_EQ(host.keyboard.read(), 'b');
}

TEST_F(TimedWait, AnExtendedKeyIsUsedUpWhole) {
    // The key comes 3 s into a wait of 60 s; reading 'b' next shows that no part of the extended
    // key was left behind.
    host.keyboard.pause(3s).key(59).byte('b');
    EXPECT_NEAR(waitFor(600), 3.0, 0.01);
    EXPECT_EQ(host.keyboard.read(), 'b');
}

}  // namespace
}  // namespace calendar
