#include "platform/frame_writer.h"

#include <algorithm>

#include "platform/cp437.h"

namespace platform {

TerminalStrings xtermStrings() {
    TerminalStrings s;
    s.moveTo = [](int row, int column) {
        return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
    };
    s.foreground = [](int c) {
        return c < 8    ? "\x1b[3" + std::to_string(c) + "m"
               : c < 16 ? "\x1b[9" + std::to_string(c - 8) + "m"
                        : "\x1b[38;5;" + std::to_string(c) + "m";
    };
    s.background = [](int c) {
        return c < 8    ? "\x1b[4" + std::to_string(c) + "m"
               : c < 16 ? "\x1b[10" + std::to_string(c - 8) + "m"
                        : "\x1b[48;5;" + std::to_string(c) + "m";
    };
    s.blockCursor = "\x1b[?25h";
    return s;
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
    out += strings_.moveTo(row, column);
    cursorRow_ = row;
    cursorColumn_ = column;
}

void FrameWriter::setStyle(std::string& out, const colour::TerminalStyle& style) {
    if (pen_ == style) return;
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
    if (display.palette() != shownPalette_) repaintAll_ = true;
    if (repaintAll_) {
        out += strings_.normal;
        out += strings_.clear;
        pen_.reset();
        cursorRow_ = 0;
        cursorColumn_ = 0;
    }
    const auto& memory = display.memory();
    for (int row = 0; row < kVisibleRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int at = row * kRowBytes + column * 2;
            const std::uint8_t ch = memory[at], attribute = memory[at + 1];
            if (!repaintAll_ && shown_[at] == ch && shown_[at + 1] == attribute) continue;
            const bool last = row == kVisibleRows - 1 && column == kColumns - 1;
            if (last && strings_.lastCellScrolls) continue;
            const auto& style = styleOf(attribute, display.palette());
            // A cleared screen already shows blanks on the terminal's own background only;
            // every cell is written so that its colours are the program's.
            moveTo(out, row, column);
            setStyle(out, style);
            cp437::appendUtf8(out, cp437::toUnicode(ch));
            if (column + 1 < kColumns) {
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
    if (shape_ != shape) {
        if (shape == CursorShape::kHidden)
            out += strings_.hideCursor;
        else if (shape == CursorShape::kBlock && !strings_.blockCursor.empty())
            out += strings_.blockCursor;
        else
            out += strings_.showCursor;
        shape_ = shape;
    }
    if (shape != CursorShape::kHidden || !cursorRow_)
        moveTo(out, std::clamp(display.cursorRow(), 1, kVisibleRows) - 1,
               std::clamp(display.cursorColumn(), 1, kColumns) - 1);
    return out;
}

}  // namespace platform
