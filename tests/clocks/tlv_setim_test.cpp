// The calibration screen on the headless clock.
#include "clocks/tlv_setim.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/dos_keys.h"
#include "support/golden_screen.h"
#include "support/headless.h"

namespace clocks {
namespace {

// Each bench owns a headless host whose clock stands at a chosen time with 37 hundredths, so a
// clock that was set can be told from one left alone. Keys are queued first, then the screen runs,
// and the tests read the display, the clock and the beeps from the same host. The members must
// stay in this order: the service is built from the host and the screen from the service.
struct CalibrationBench {
    CalibrationBench(int h, int m, int s) { host.clock.set(1992, 1, 25, h, m, s, 37); }
    // Runs the screen until the keys run out, the clock standing still, to look at it.
    void look() { EXPECT_THROW(screen.TLVSETIM(), platform::TerminalGone); }
    // Columns 24 to 31 are inclusive: eight characters, HH:MM:SS.
    std::string entry() { return host.display.text(11, 24, 31); }
    platform::HeadlessKeyboard& keys() { return host.keyboard; }
    platform::Headless host;
    screen::ScreenService service{host.platform};
    TlvSetim screen{service};
};

TEST(Calibration, Keys) {
    using K = platform::HeadlessKeyboard;
    struct Case {
        const char* name;
        int h, m, s;
        std::function<void(K&)> keys;
        const char* shown;
    };
    // Page Up and Page Down step by five and wrap within the field: hours 22 + 5 = 27 gives 03,
    // hours 2 - 5 = -3 gives 21. Typed hours lose 24 only once, so 30 becomes 06 but 75 becomes
    // 51. In the last case two steps make the minutes 04, and the typed 4 replaces the first
    // digit, giving 44.
    const std::vector<Case> cases = {
        {"entry read on entry", 4, 15, 0, [](K&) {}, "04:15:00"},
        {"F5", 4, 15, 0, [](K& k) { k.key(dos::kF5); }, "16:15:00"},
        {"F5 twice", 4, 15, 0, [](K& k) { k.key(dos::kF5).key(dos::kF5); }, "04:15:00"},
        {"Page Up on hours 22", 22, 0, 0, [](K& k) { k.key(dos::kPageUp); }, "03:00:00"},
        {"Page Down on hours 02", 2, 0, 0, [](K& k) { k.key(dos::kPageDown); }, "21:00:00"},
        {"Down on minutes 00", 7, 0, 0, [](K& k) { k.byte(dos::kEnter).key(dos::kDown); },
         "07:59:00"},
        {"Up on seconds 59", 7, 8, 59,
         [](K& k) { k.byte(dos::kEnter).byte(dos::kEnter).key(dos::kUp); }, "07:08:00"},
        {"Page Up on seconds 58", 7, 8, 58,
         [](K& k) { k.byte(dos::kEnter).byte(dos::kEnter).key(dos::kPageUp); }, "07:08:03"},
        {"F10 at 10:59:42", 10, 59, 42, [](K& k) { k.key(dos::kF10); }, "11:00:00"},
        {"F10 at 23:59:10", 23, 59, 10, [](K& k) { k.key(dos::kF10); }, "00:00:00"},
        {"typed 30", 1, 2, 3, [](K& k) { k.type("30"); }, "06:02:03"},
        {"typed 75", 1, 2, 3, [](K& k) { k.type("75"); }, "51:02:03"},
        {"the cursor stays on the stepped field", 1, 2, 3,
         [](K& k) { k.byte(dos::kEnter).key(dos::kUp).key(dos::kUp).type("4"); }, "01:44:03"},
    };
    for (const auto& c : cases) {
        CalibrationBench b(c.h, c.m, c.s);
        c.keys(b.keys());
        b.look();
        EXPECT_EQ(b.entry(), c.shown) << c.name;
    }
}

TEST(Calibration, F1SetsTheTimeOfDayWithZeroHundredths) {
    CalibrationBench b(23, 59, 10);
    // F10 carries 23:59:10 over midnight to 00:00:00 before F1 sets it, which is why the unchanged
    // day is worth checking.
    b.keys().key(dos::kF10).key(dos::kF1);
    b.look();
    EXPECT_EQ(b.host.clock.timesSet(), 1);
    const auto now = b.host.clock.now();
    EXPECT_EQ(now.hour, 0);
    EXPECT_EQ(now.minute, 0);
    EXPECT_EQ(now.hundredths, 0);
    EXPECT_EQ(now.day, 25);  // the date is not changed
    EXPECT_EQ(b.host.display.text(5, 43, 54), "00:00:00.00 ");
}

TEST(Calibration, ARefusalIsShownWithABeep) {
    CalibrationBench b(10, 0, 0);
    b.host.clock.refuseSetTime(EPERM);
    b.keys().key(dos::kF1);
    b.look();
    EXPECT_NE(b.host.display.text(25).find("needs administrator rights"), std::string::npos);
    EXPECT_EQ(b.host.console.beeps(), 1);
    // A successful set would have left zero here, so 37 shows that the clock kept its time.
    EXPECT_EQ(b.host.clock.now().hundredths, 37);
}

TEST(Calibration, AnHourThatIsNoTimeOfDayIsNotSet) {
    CalibrationBench b(1, 2, 3);
    b.keys().type("75").key(dos::kF1);
    b.look();
    EXPECT_EQ(b.host.clock.timesSet(), 0);
    // Every pass wraps once more: the 51 shown becomes 27 in the pass of F1, no hour either.
    EXPECT_NE(b.host.display.text(25).find("27 is no hour"), std::string::npos);
}

TEST(Calibration, EscapeLeavesTheClockAlone) {
    CalibrationBench b(1, 2, 3);
    b.keys().type("12").key(dos::kF5).byte(dos::kEscape);
    // Escape makes the screen return normally, so it is called directly; look() would fail because
    // no TerminalGone is thrown.
    b.screen.TLVSETIM();
    EXPECT_EQ(b.host.clock.timesSet(), 0);
    EXPECT_EQ(b.host.display.text(11, 24, 31), std::string(8, ' '));  // cleared on leaving
}

TEST(Calibration, TheMap) {
    CalibrationBench b(1, 2, 3);
    b.look();
    EXPECT_EQ(b.host.display.text(5, 43, 54), "01:02:03.37 ");  // the clock line, format 13
    testing_support::expectGoldenScreen(b.host.display, "calibration");
}

}  // namespace
}  // namespace clocks
