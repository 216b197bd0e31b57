#include "platform/frame_writer.h"

#include <gtest/gtest.h>

#include <regex>

#include "support/headless.h"

namespace platform {
namespace {

class FrameWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) {
                display.character(r, c) = ' ';
                display.attribute(r, c) = 0x1F;
            }
        display.setCursor(14, 39);
        display.setCursorShape(CursorShape::kBlock);
    }
    HeadlessDisplay display;
    FrameWriter writer{xtermStrings(), colour::Depth::k256};
};

TEST_F(FrameWriterTest, TheFirstFramePaintsEveryCellInItsColours) {
    const std::string out = writer.frame(display);
    EXPECT_NE(out.find("\x1b[38;5;231m\x1b[48;5;19m"), std::string::npos);  // white on blue
    EXPECT_GE(out.size(), 2000u);
    EXPECT_TRUE(out.ends_with("\x1b[14;39H"));
}

TEST_F(FrameWriterTest, AClockTickCostsAMoveAndADigit) {
    writer.frame(display);
    display.character(1, 70) = '7';
    EXPECT_EQ(writer.frame(display), "\x1b[1;70H7\x1b[14;39H");
    EXPECT_EQ(writer.frame(display), "");  // nothing changed: nothing sent
}

TEST_F(FrameWriterTest, OnlyChangedAttributesAreSent) {
    writer.frame(display);
    display.attribute(5, 10) = 0x4E;
    display.character(5, 11) = 'x';
    EXPECT_EQ(writer.frame(display),
              "\x1b[5;10H\x1b[m\x1b[38;5;227m\x1b[48;5;124m "
              "\x1b[m\x1b[38;5;231m\x1b[48;5;19mx\x1b[14;39H");
}

TEST_F(FrameWriterTest, APaletteChangeRepaintsAll) {
    writer.frame(display);
    display.setPalette(1, 0x04);
    EXPECT_NE(writer.frame(display).find("\x1b[48;5;124m"), std::string::npos);
}

TEST_F(FrameWriterTest, TheLastCellIsLeftAloneWhereItWouldScroll) {
    TerminalStrings strings = xtermStrings();
    strings.lastCellScrolls = true;
    FrameWriter scrolling(strings, colour::Depth::k16);
    scrolling.frame(display);
    display.character(25, 80) = 'z';
    display.character(25, 79) = 'y';
    EXPECT_EQ(scrolling.frame(display), "\x1b[25;79Hy\x1b[14;39H");
}

TEST_F(FrameWriterTest, AfterTheLastColumnTheCursorIsPlacedAgain) {
    writer.frame(display);
    display.character(3, 80) = 'a';
    display.character(4, 1) = 'b';
    EXPECT_EQ(writer.frame(display), "\x1b[3;80Ha\x1b[4;1Hb\x1b[14;39H");
}

TEST_F(FrameWriterTest, MonochromeSendsNoColours) {
    FrameWriter mono(xtermStrings(), colour::Depth::kMonochrome);
    display.attribute(2, 2) = 0x70;
    const std::string out = mono.frame(display);
    EXPECT_FALSE(std::regex_search(out, std::regex("\x1b\\[(3|4|9|10)[0-9](;[0-9;]*)?m")));
    EXPECT_NE(out.find("\x1b[7m"), std::string::npos);  // dark on light in reverse video
}

// A larger terminal shows the screen in its middle, the border colour all round it.
TEST_F(FrameWriterTest, ALargerTerminalCentresTheScreenInTheBorderColour) {
    display.setBorder(4);  // red
    writer.setTerminalSize(31, 100);
    const std::string out = writer.frame(display);
    EXPECT_NE(out.find("\x1b[m\x1b[38;5;124m\x1b[48;5;124m\x1b[1;1H" + std::string(100, ' ')),
              std::string::npos);                                                 // the rows above
    EXPECT_NE(out.find("\x1b[4;91H" + std::string(10, ' ')), std::string::npos);  // right of row 1
    EXPECT_TRUE(out.ends_with("\x1b[17;49H"));  // the cursor at 14, 39 of the screen
    // A clock tick lands where the screen is, and the surround is not sent again.
    display.character(1, 70) = '7';
    EXPECT_EQ(writer.frame(display), "\x1b[4;80H7\x1b[17;49H");
    // The border changes: only the surround is painted again.
    display.setBorder(1);
    const std::string border = writer.frame(display);
    EXPECT_NE(border.find("\x1b[48;5;19m"), std::string::npos);
    EXPECT_EQ(border.find("\x1b[4;11H"), std::string::npos);
    // Back to 80 x 25: everything again, from the top-left corner.
    writer.setTerminalSize(25, 80);
    EXPECT_TRUE(writer.frame(display).ends_with("\x1b[14;39H"));
}

// The cursor comes back with cnorm whatever cvvis does, takes the block shape where the
// terminal can show it, and goes back to the user's own shape.
TEST_F(FrameWriterTest, TheCursorIsShownWithCnormThenMadeABlock) {
    TerminalStrings strings = xtermStrings();
    strings.showCursor = "<cnorm>";
    strings.hideCursor = "<civis>";
    strings.veryVisible = "<cvvis>";
    strings.cursorStyle = [](int shape) { return "<Ss " + std::to_string(shape) + ">"; };
    strings.resetCursorStyle = "<Se>";
    FrameWriter own(strings, colour::Depth::k256);
    struct Step {
        CursorShape shape;
        std::string sent;
    };
    const Step steps[] = {
        {CursorShape::kHidden, "<civis>"},     {CursorShape::kBlock, "<cnorm><cvvis><Ss 2>"},
        {CursorShape::kNormal, "<cnorm><Se>"}, {CursorShape::kHidden, "<civis>"},
        {CursorShape::kNormal, "<cnorm><Se>"},
    };
    own.frame(display);
    for (const auto& step : steps) {
        display.setCursorShape(step.shape);
        const std::string out = own.frame(display);
        EXPECT_EQ(out.substr(0, out.find("\x1b[")), step.sent);
    }
    EXPECT_EQ(own.releaseCursor(), "<cnorm><Se>");
}

TEST_F(FrameWriterTest, CharactersGoOutAsTheGlyphTableSays) {
    TerminalStrings strings = xtermStrings();
    strings.glyphs['A'] = "<A>";
    FrameWriter own(strings, colour::Depth::k256);
    own.frame(display);
    display.character(2, 2) = 'A';
    display.character(2, 3) = 0xCD;  // a double line, UTF-8 by default
    EXPECT_EQ(own.frame(display), "\x1b[2;2H<A>\xE2\x95\x90\x1b[14;39H");
}

}  // namespace
}  // namespace platform
