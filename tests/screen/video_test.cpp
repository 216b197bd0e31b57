// Painting maps, clearing the screen, display detection, black-and-white mode, idle blanking.
#include <gtest/gtest.h>

#include "screen/fatal.h"
#include "support/form_fixture.h"

namespace screen {
namespace {

using namespace std::chrono_literals;

// Checks what the screen service does to an in-memory display: painting a stored map, clearing,
// recognizing the display type, switching to black and white, and blanking when no key comes. Most
// tests bind a one-field block, paint the map and then step the block with scripted keys. Scripted
// pauses stand for waiting time, so long idle periods can be tested. When the script runs out
// during a step, the wait ends in TerminalGone and the display stays as it was at that moment,
// ready to be examined.
class Video : public ::testing::Test, public testing_support::FormFixture {
  protected:
    ScreenImage map() {
        ScreenImage m;
        // The letter depends on the row, so a misplaced row is noticed: row 1 is 'b', row 5 is
        // 'f', and row 29 is 'd' because 29 % 26 is 3. Row 30 is left out of the map.
        for (int r = 1; r <= 29; ++r) m.fill(r, 1, 80, 'a' + (r % 26), 0x1E);
        m.palette = {0x00, 0x01, 0x02, 0x18, 0x04, 0x36, 0x14, 0x07,
                     0x38, 0x39, 0x3A, 0x2B, 0x3C, 0x3D, 0x3E, 0x3F};
        m.border = 5;
        return m;
    }
    // Binds one input field so that the service knows the display.
    ControlBlock boundBlock(std::array<std::uint8_t, 4>& item) {
        ControlBlock block(1);
        block.normalAttribute = 0x2F;
        bind(block, {{10, 10, 4}}, {item});
        return block;
    }
};

TEST_F(Video, PutCopiesRowsPaletteAndBorder) {
    std::array<std::uint8_t, 4> item{};
    auto block = boundBlock(item);
    EXPECT_EQ(block.displayKind, 'C');
    const auto m = map();
    service.VIDEOPUT(m);
    EXPECT_EQ(row(1), std::string(80, 'b'));
    EXPECT_EQ(row(29), std::string(80, 'd'));
    EXPECT_EQ(host.display.attributeAt(25, 80), 0x1E);
    EXPECT_EQ(host.display.palette(5), 0x36);
    // The map holds the border color plus one, so 5 sets color 4, which leaves 0 free to mean that
    // the border is kept.
    EXPECT_EQ(host.display.border(), 4);

    ScreenImage keepBorder = m;
    keepBorder.border = 0;
    service.VIDEOPUT(keepBorder);
    EXPECT_EQ(host.display.border(), 4);
}

TEST_F(Video, ClearBringsBackTheDefaultPalette) {
    service.VIDEOPUT(map());
    service.VIDEOCLR();
    EXPECT_EQ(host.display.palette(), platform::Display::kDefaultPalette);
    EXPECT_EQ(host.display.border(), 0);
    EXPECT_EQ(row(1), std::string(80, ' '));
    EXPECT_EQ(host.display.cursorRow(), 1);
    EXPECT_EQ(host.display.cursorShape(), platform::CursorShape::kNormal);
}

TEST_F(Video, MonochromeDisplayIsReported) {
    host.display.setVideoType(platform::kVideoMonochrome);
    std::array<std::uint8_t, 4> item{};
    EXPECT_EQ(boundBlock(item).displayKind, 'M');
}

TEST_F(Video, UnsupportedDisplayStopsTheProgram) {
    host.display.setVideoType(7);
    std::array<std::uint8_t, 4> item{};
    try {
        // The stop comes while the field is being bound, before a map is painted.
        boundBlock(item);
        FAIL() << "no stop";
    } catch (const FatalStop& stop) {
        EXPECT_EQ(stop.text, "Monitor type not supported. Video Type = 7");
    }
}

TEST_F(Video, BlackAndWhiteModeFromVga) {
    struct Case {
        const char* value;
        bool bw;
    };
    // The first two letters must be both small or both capital; what follows them is ignored, so
    // BWX counts but Bw does not.
    const Case cases[] = {
        {"bw", true}, {"BW", true}, {"BWX", true}, {"Bw", false}, {"color", false}};
    for (const auto& c : cases) {
        // A fresh fixture for each value, with VGA set before binding, so that no mode or palette
        // carries over from the previous case.
        testing_support::FormFixture f;
        f.host.environment.set("VGA", c.value);
        ControlBlock block(1);
        block.normalAttribute = 0x2F;
        std::array<std::uint8_t, 4> item = testing_support::textItem<4>("ab");
        f.bind(block, {{10, 10, 4}}, {item});
        ScreenImage m = map();
        f.service.VIDEOPUT(m);
        EXPECT_EQ(f.host.display.attributeAt(3, 3), c.bw ? 0x0F : 0x1E) << c.value;
        // In black-and-white mode the map's palette is not loaded: entry 5 stays 0x05 instead of
        // taking the map's 0x36.
        EXPECT_EQ(f.host.display.palette(5), c.bw ? 0x05 : 0x36) << c.value;
        // While the field is edited it is not highlighted in black-and-white mode.
        f.keys().byte('x').byte(dos::kEscape);
        f.keys().byte(dos::kEnter);
        f.step(block);
        // The mode changes the caller's block too, not just the cells on the display.
        EXPECT_EQ(block.normalAttribute, c.bw ? 0x0F : 0x2F) << c.value;
        EXPECT_EQ(f.host.display.attributeAt(10, 10), c.bw ? 0x0F : 0x1E) << c.value;
        // The map does not reach row 30, so this cell shows that black-and-white mode recolors the
        // whole screen and not only the painted rows.
        EXPECT_EQ(f.host.display.attributeAt(30, 80), c.bw ? 0x0F : 0x00) << c.value;
    }
}

TEST_F(Video, TheScreenBlanksAfterTheIdleTimeAndTheWakingKeyIsSwallowed) {
    host.clock.set(1992, 1, 25, 23, 55, 0);  // the idle time runs across midnight
    std::array<std::uint8_t, 4> item = testing_support::textItem<4>("    ");
    auto block = boundBlock(item);
    block.clockFormat = screen::ClockFormat::kNone;
    service.VIDEOPUT(map());
    keys().pause(599s).byte('x');  // just inside the time-out: typed
    // The idle time starts again at 'x': these 601 seconds pass the ten-minute limit by
    // themselves, while the 599 before them did not.
    keys().pause(601s).byte('y').byte('z').byte(dos::kEnter);
    step(block);
    EXPECT_EQ(host.display.character(1, 1), 'b');  // restored after waking
    // 'x' typed before the time-out, 'y' woke the screen and was swallowed, 'z' typed.
    EXPECT_EQ(testing_support::asText(item), "xz  ");
    // Both pauses add up to 1200 seconds, which takes the clock from 23:55 to 00:15 on the next
    // day.
    EXPECT_EQ(host.clock.now().day, 26);
}

TEST_F(Video, BlankedScreenIsBlackUntilAKey) {
    std::array<std::uint8_t, 4> item = testing_support::textItem<4>("    ");
    auto block = boundBlock(item);
    service.VIDEOPUT(map());
    // No key follows the pause, so nothing wakes the screen before it is examined.
    keys().pause(601s);
    EXPECT_THROW(step(block), platform::TerminalGone);  // the script ends while blanked
    EXPECT_EQ(row(1), std::string(80, ' '));
    EXPECT_EQ(host.display.attributeAt(1, 1), 0);
    EXPECT_EQ(host.display.border(), 0);
}

TEST_F(Video, ZeroTimeoutNeverBlanks) {
    std::array<std::uint8_t, 4> item = testing_support::textItem<4>("    ");
    auto block = boundBlock(item);
    block.idleTimeout = 0;
    service.VIDEOPUT(map());
    keys().pause(std::chrono::hours(2));  // far beyond the usual ten minutes
    EXPECT_THROW(step(block), platform::TerminalGone);
    // Row 5 still holds the map's letter after two hours, so a time-out of 0 means no blanking
    // rather than blanking at once.
    EXPECT_EQ(row(5), std::string(80, 'f'));
}

TEST_F(Video, AnIdleWaitWakesAboutOnceASecond) {
    std::array<std::uint8_t, 4> item = testing_support::textItem<4>("    ");
    auto block = boundBlock(item);
    // Counted after binding, so that only the frames of the wait are compared.
    const int before = host.display.presents();
    keys().pause(60s).byte(dos::kEnter);
    step(block);
    // One frame each time the second changes, and no more.
    EXPECT_GE(host.display.presents() - before, 55);
    EXPECT_LE(host.display.presents() - before, 65);
}

}  // namespace
}  // namespace screen
