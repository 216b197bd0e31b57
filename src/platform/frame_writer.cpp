/*
 * Compares video memory with a copy of the last frame and returns the control strings and glyphs
 * that turn one into the other. frame() drives the rest: it clears when a full repaint is due,
 * paints the border, writes the changed cells through moveTo() and setStyle(), then sets the
 * cursor. The members mirror the terminal's cursor, pen and cursor shape, and an empty one makes
 * the next string go out. The returned bytes must reach the terminal in order, or the mirror no
 * longer holds until invalidate().
 */
#include "platform/frame_writer.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace platform {

TerminalStrings xtermStrings() {
    TerminalStrings s;
    s.moveTo = [](int row, int column) {
        // The terminal counts from 1: row 0, column 0 gives ESC[1;1H.
        return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
    };
    s.foreground = [](int c) {
        // The three ranges have forms of their own: 3 gives ESC[33m, 9 gives ESC[91m and 200 gives
        // ESC[38;5;200m.
        return c < 8    ? "\x1b[3" + std::to_string(c) + "m"
               : c < 16 ? "\x1b[9" + std::to_string(c - 8) + "m"
                        : "\x1b[38;5;" + std::to_string(c) + "m";
    };
    s.background = [](int c) {
        return c < 8    ? "\x1b[4" + std::to_string(c) + "m"
               : c < 16 ? "\x1b[10" + std::to_string(c - 8) + "m"
                        : "\x1b[48;5;" + std::to_string(c) + "m";
    };
    return s;
}

std::array<std::string, 256> TerminalStrings::utf8Glyphs() {
    std::array<std::string, 256> glyphs;
    for (int b = 0; b < 256; ++b)
        utf8::append(glyphs[static_cast<std::size_t>(b)],
                     cp437::toUnicode(static_cast<std::uint8_t>(b)));
    return glyphs;
}

void FrameWriter::setTerminalSize(int rows, int columns) {
    // A terminal of 40 rows and 100 columns gives top 7 and left 10, with the odd row falling
    // below; one smaller than the screen gives 0, so the offsets are never negative.
    const int top = std::max(0, (rows - kVisibleRows) / 2);
    const int left = std::max(0, (columns - kColumns) / 2);
    if (rows == rows_ && columns == columns_ && top == top_ && left == left_) return;
    rows_ = rows;
    columns_ = columns;
    top_ = top;
    left_ = left;
    invalidate();
}

std::string FrameWriter::releaseCursor() const {
    // shape_ stays as it was, so invalidate() must come before any further drawing, or an
    // unchanged shape would not be sent again.
    return strings_.showCursor + strings_.resetCursorStyle;
}

void FrameWriter::setUserCursorStyle(int style) {
    if (strings_.cursorStyle) strings_.resetCursorStyle = strings_.cursorStyle(style);
}

void FrameWriter::setCursorShape(std::string& out, CursorShape shape) {
    if (shape_ == shape) return;
    // Every shape but hidden starts from cnorm: cvvis alone does not show a hidden cursor on
    // every terminal (screen's and tmux's cvvis only changes its blinking).
    if (shape == CursorShape::kHidden) {
        out += strings_.hideCursor;
    } else {
        out += strings_.showCursor;
        if (shape == CursorShape::kBlock) {
            out += strings_.veryVisible;
            if (strings_.cursorStyle) out += strings_.cursorStyle(2);
        } else {
            out += strings_.resetCursorStyle;
        }
    }
    shape_ = shape;
}

// The cells round the screen, in the border colour: whole rows above and below, and the
// columns left and right of each screen row.
void FrameWriter::paintSurround(std::string& out, const Display& display) {
    // Noted even when there is no surround to paint; otherwise a new border would bring frame()
    // back here each time.
    shownBorder_ = display.border();
    if (rows_ <= kVisibleRows && columns_ <= kColumns) return;
    const std::uint8_t index = static_cast<std::uint8_t>(display.border() & 0x0F);
    // Border 1 gives attribute 0x11, the same colour in front and behind.
    setStyle(out, styleOf(static_cast<std::uint8_t>(index << 4 | index), display.palette()));
    const std::string blanks(static_cast<std::size_t>(columns_), ' ');
    auto fill = [&](int row, int column, int count) {
        if (count <= 0) return;
        out += strings_.moveTo(row, column);
        // The terminal's last cell would scroll the screen on some terminals: there it stays.
        const bool last =
            strings_.lastCellScrolls && row == rows_ - 1 && column + count == columns_;
        out.append(blanks, 0, static_cast<std::size_t>(count - (last ? 1 : 0)));
    };
    for (int row = 0; row < rows_; ++row) {
        if (row < top_ || row >= top_ + kVisibleRows) {
            fill(row, 0, columns_);
        } else {
            fill(row, 0, left_);
            fill(row, left_ + kColumns, columns_ - left_ - kColumns);
        }
    }
    // fill() moves the cursor in terminal coordinates without going through moveTo(), so the place
    // kept for it no longer holds.
    cursorRow_.reset();
    cursorColumn_.reset();
}

void FrameWriter::invalidate() {
    repaintAll_ = true;
    cursorRow_.reset();
    cursorColumn_.reset();
    pen_.reset();
    shape_.reset();
}

void FrameWriter::moveTo(std::string& out, int row, int column) {
    if (cursorRow_ == row && cursorColumn_ == column) return;
    out += strings_.moveTo(row + top_, column + left_);
    cursorRow_ = row;
    cursorColumn_ = column;
}

void FrameWriter::setStyle(std::string& out, const colour::TerminalStyle& style) {
    if (pen_ == style) return;
    // Bold, blink and reverse are only switched on below, so the reset is what ends them; it drops
    // the colours too, which is why they follow it.
    out += strings_.normal;
    if (style.bold) out += strings_.bold;
    if (style.blink) out += strings_.blink;
    if (style.reverse) out += strings_.reverse;
    if (depth_ != colour::Depth::kMonochrome) {
        out += strings_.foreground(style.foreground);
        out += strings_.background(style.background);
    }
    pen_ = style;
}

const colour::TerminalStyle& FrameWriter::styleOf(std::uint8_t attribute,
                                                  const std::array<std::uint8_t, 16>& palette) {
    // The cached styles hold for one palette only, so another one empties the cache.
    if (palette != stylesPalette_) {
        styles_.fill(std::nullopt);
        stylesPalette_ = palette;
    }
    auto& style = styles_[attribute];
    if (!style) style = colour::styleFor(attribute, palette, depth_);
    return *style;
}

std::string FrameWriter::frame(const Display& display) {
    std::string out;
    // The same cell bytes look different under a new palette, which comparing memory alone would
    // miss.
    if (display.palette() != shownPalette_) repaintAll_ = true;
    if (repaintAll_) {
        out += strings_.normal;
        out += strings_.clear;
        pen_.reset();
        cursorRow_.reset();
        cursorColumn_.reset();
        // Clearing homes the cursor, and that is the screen's own 0, 0 only when the screen is not
        // offset.
        if (top_ == 0 && left_ == 0) cursorRow_ = cursorColumn_ = 0;
    }
    if (repaintAll_ || display.border() != shownBorder_) paintSurround(out, display);
    const auto& memory = display.memory();
    for (int row = 0; row < kVisibleRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int at = row * kRowBytes + column * 2;
            const std::uint8_t ch = memory[at], attribute = memory[at + 1];
            if (!repaintAll_ && shown_[at] == ch && shown_[at + 1] == attribute) continue;
            const bool last = row + top_ == rows_ - 1 && column + left_ == columns_ - 1;
            if (last && strings_.lastCellScrolls) continue;
            const auto& style = styleOf(attribute, display.palette());
            // A cleared screen already shows blanks on the terminal's own background only;
            // every cell is written so that its colours are the program's.
            moveTo(out, row, column);
            setStyle(out, style);
            out += strings_.glyphs[ch];
            if (column + 1 < kColumns) {
                // The glyph itself moves the cursor on, so a run of changed neighbours needs one
                // move.
                cursorColumn_ = column + 1;
            } else {
                cursorRow_.reset();  // the cursor waits to wrap: its place is not known
                cursorColumn_.reset();
            }
        }
    }
    std::copy_n(memory.begin(), shown_.size(), shown_.begin());
    shownPalette_ = display.palette();
    repaintAll_ = false;

    const CursorShape shape = display.cursorShape();
    setCursorShape(out, shape);
    // A hidden cursor is left alone unless its place is unknown, as after a glyph in column 79.
    // The display counts from 1: row 25 becomes 24, and a row of 0 is clamped to 1 and becomes 0.
    if (shape != CursorShape::kHidden || !cursorRow_)
        moveTo(out, std::clamp(display.cursorRow(), 1, kVisibleRows) - 1,
               std::clamp(display.cursorColumn(), 1, kColumns) - 1);
    return out;
}

}  // namespace platform
