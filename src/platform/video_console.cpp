/*
 * Feeds a byte stream to the display through a small state machine: write() sends plain bytes to
 * put() or newLine(), and gathers the bytes after ESC [ until a final byte hands them to escape().
 * The state, the gathered bytes and the current attribute are members, so a sequence split between
 * two write() calls still works. The cursor is kept by the display, with rows and columns counted
 * from 1.
 */
#include "platform/video_console.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// ANSI colour numbers are red-green-blue from bit 0; DOS numbers are blue-green-red.
std::uint8_t ansiToDos(int ansi) {
    // Bits 0 and 2 change places and bit 1 stays: ANSI 1 (red) becomes 4, ANSI 3 (yellow) becomes
    // 6.
    return static_cast<std::uint8_t>(((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2));
}

// The list starts with one 0, so an empty body yields {0} and ESC [ m acts as a reset; ";5" yields
// {0, 5}. Bytes other than digits and semicolons are skipped.
std::vector<int> parameters(std::string_view body) {
    std::vector<int> values{0};
    for (char c : body) {
        if (c == ';') {
            values.push_back(0);
        } else if (c >= '0' && c <= '9') {
            // Capping after each digit keeps a long run of digits from overflowing the int.
            values.back() = std::min(values.back() * 10 + (c - '0'), 9999);
        }
    }
    return values;
}

}  // namespace

void VideoConsole::write(std::string_view text, const std::function<void()>& bell) {
    for (char ch : text) {
        const auto c = static_cast<std::uint8_t>(ch);
        if (state_ == State::kEscape) {
            // Only control sequences (ESC [) mean anything here; ESC and another byte are dropped.
            state_ = ch == '[' ? State::kControl : State::kText;
            parameters_.clear();
            continue;
        }
        if (state_ == State::kControl) {
            if (c >= 0x40 && c <= 0x7E) {
                escape(ch);
                state_ = State::kText;
            } else if (parameters_.size() < 32) {
                parameters_.push_back(ch);
            } else {
                state_ = State::kText;
            }
            continue;
        }
        switch (c) {
            case 0x07:
                bell();
                break;
            case 0x1B:
                state_ = State::kEscape;
                break;
            case '\r':
                display_.setCursor(display_.cursorRow(), 1);
                break;
            case '\n':
                newLine();
                break;
            default:
                put(c);
                break;
        }
    }
}

void VideoConsole::put(std::uint8_t c) {
    int row = display_.cursorRow(), column = display_.cursorColumn();
    display_.character(row, column) = c;
    display_.attribute(row, column) = attribute_;
    // The wrap comes as soon as column 80 is filled, so a character in the last cell of the bottom
    // row scrolls at once. newLine() keeps the column, hence the move to column 1 first.
    if (++column > kColumns) {
        display_.setCursor(row, 1);
        newLine();
    } else {
        display_.setCursor(row, column);
    }
}

void VideoConsole::newLine() {
    const int row = display_.cursorRow();
    if (row < kVisibleRows) {
        display_.setCursor(row + 1, display_.cursorColumn());
        return;
    }
    auto& memory = display_.memory();
    // Source and destination overlap, which memmove allows. The cursor stays on the bottom row,
    // now blank.
    std::memmove(memory.data(), memory.data() + kRowBytes, (kVisibleRows - 1) * kRowBytes);
    for (int column = 1; column <= kColumns; ++column) {
        display_.character(kVisibleRows, column) = ' ';
        display_.attribute(kVisibleRows, column) = attribute_;
    }
}

void VideoConsole::escape(char final) {
    const auto values = parameters(parameters_);
    switch (final) {
        case 'm':
            // Codes apply in order, each to the result of the last: from 0x07, "1;31" gives 0x0F,
            // then 0x0C. The masks keep the bits a colour does not own.
            for (int v : values) {
                if (v == 0)
                    attribute_ = 0x07;
                else if (v == 1)
                    attribute_ |= 0x08;
                else if (v == 5)
                    attribute_ |= 0x80;
                else if (v >= 30 && v <= 37)
                    attribute_ = (attribute_ & 0xF8) | ansiToDos(v - 30);
                else if (v >= 40 && v <= 47)
                    attribute_ = (attribute_ & 0x8F) | (ansiToDos(v - 40) << 4);
            }
            break;
        case 'J':
            for (int row = 1; row <= kVisibleRows; ++row)
                for (int column = 1; column <= kColumns; ++column) {
                    display_.character(row, column) = ' ';
                    display_.attribute(row, column) = attribute_;
                }
            display_.setCursor(1, 1);
            break;
        case 'H':
        case 'f': {
            // A parameter that is absent or 0 means 1, so ";10" goes to row 1, column 10.
            const int row = std::clamp(values.size() > 0 && values[0] ? values[0] : 1, 1, 25);
            const int column = std::clamp(values.size() > 1 && values[1] ? values[1] : 1, 1, 80);
            display_.setCursor(row, column);
            break;
        }
        default:
            break;
    }
}

}  // namespace platform
