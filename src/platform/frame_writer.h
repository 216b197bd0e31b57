// Turns video memory into the bytes a terminal needs to show it, sending only the cells that
// changed since the last frame and only the attribute changes they need. It keeps track of the
// terminal's cursor and pen, so an idle screen whose clock ticks costs a cursor move and a digit.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/colour_map.h"
#include "platform/platform.h"

namespace platform {

// The terminal's control strings, from its terminfo entry.
struct TerminalStrings {
    std::function<std::string(int row, int column)> moveTo;  // 0-based
    std::function<std::string(int colour)> foreground;
    std::function<std::string(int colour)> background;
    std::string normal = "\x1b[m";  // sgr0
    std::string bold = "\x1b[1m";
    std::string blink = "\x1b[5m";
    std::string reverse = "\x1b[7m";
    std::string hideCursor = "\x1b[?25l";  // civis
    std::string showCursor = "\x1b[?25h";  // cnorm: a cursor that shows, in its normal form
    std::string veryVisible;               // cvvis, sent after cnorm for the editing cursor
    // Ss (DECSCUSR): 2 a steady block; empty where the terminal cannot change the shape.
    std::function<std::string(int shape)> cursorStyle;
    std::string resetCursorStyle;  // Se: the user's own cursor shape again
    std::string clear = "\x1b[H\x1b[2J";
    // Writing the last column of the last row scrolls a terminal without the xenl glitch.
    bool lastCellScrolls = false;
    // What is sent for each code page 437 character (UTF-8 unless the locale says otherwise).
    std::array<std::string, 256> glyphs = utf8Glyphs();

    static std::array<std::string, 256> utf8Glyphs();
};

// xterm's strings, which most terminals understand; the backend replaces them with terminfo's.
TerminalStrings xtermStrings();

class FrameWriter {
  public:
    FrameWriter(TerminalStrings strings, colour::Depth depth)
        : strings_(std::move(strings)), depth_(depth) {}

    // The bytes that bring the terminal from the last frame to this one.
    std::string frame(const Display& display);
    // The next frame repaints every cell (after a resize, a notice or a foreign write).
    void invalidate();
    // The terminal's size: a larger one shows the 80 x 25 screen in its middle, with the
    // border colour all round, as the overscan of a DOS screen.
    void setTerminalSize(int rows, int columns);
    // The bytes that give the terminal's cursor back as the user had it.
    std::string releaseCursor() const;
    // The terminal said which cursor style (DECSCUSR number) the user had: that one is given
    // back, instead of the terminfo entry's reset, which is only a guess.
    void setUserCursorStyle(int style);

  private:
    void moveTo(std::string& out, int row, int column);  // on the 80 x 25 screen, 0-based
    void paintSurround(std::string& out, const Display& display);
    void setCursorShape(std::string& out, CursorShape shape);
    // The style of an attribute under the shown palette; the nearest colours are worked out once
    // per attribute and palette, not once per cell.
    const colour::TerminalStyle& styleOf(std::uint8_t attribute,
                                         const std::array<std::uint8_t, 16>& palette);
    void setStyle(std::string& out, const colour::TerminalStyle& style);

    TerminalStrings strings_;
    colour::Depth depth_;
    std::array<std::uint8_t, kVisibleRows * kRowBytes> shown_{};
    std::array<std::uint8_t, 16> shownPalette_{};
    int shownBorder_ = -1;
    bool repaintAll_ = true;
    int rows_ = kVisibleRows, columns_ = kColumns;
    int top_ = 0, left_ = 0;  // where the screen's first cell lies on the terminal
    // What the terminal has now; empty when it is not known.
    std::optional<int> cursorRow_, cursorColumn_;  // 0-based
    std::optional<colour::TerminalStyle> pen_;
    std::optional<CursorShape> shape_;
    std::array<std::optional<colour::TerminalStyle>, 256> styles_;
    std::array<std::uint8_t, 16> stylesPalette_{};
};

}  // namespace platform
