// The field editor: typing under a picture, the editing keys, insert mode, and writing the
// edited cells back into the bound item.
#include <algorithm>
#include <array>
#include <string>

#include "platform/dos_keys.h"
#include "screen/letters.h"
#include "screen/numeric.h"
#include "screen/service.h"

namespace screen {
namespace {

// Judges one character by itself, not the number being built: "--5" passes here key by key, and
// for a numeric item it is numeric::parse in writeBack that judges the whole.
bool acceptedInNumber(std::uint8_t c) {
    static constexpr std::string_view kSigns = "$%+,-.";
    return (c >= '0' && c <= '9') || kSigns.find(static_cast<char>(c)) != std::string_view::npos ||
           c == 0x9B || c == 0x9C || c == 0x9D;
}

// The insert marker: a right-pointing triangle, the word Insert, a left-pointing triangle.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> kMarker = {{
    {0x10, 0x7F},
    {'I', 0xFF},
    {'n', 0xFF},
    {'s', 0xFF},
    {'e', 0xFF},
    {'r', 0xFF},
    {'t', 0xFF},
    {0x11, 0x7F},
}};

}  // namespace

// The state of one edit, shared by the key handlers. The text itself is not here: the screen cells
// are the working copy, and the item stays untouched until writeBack. p is the cursor's 1-based
// position and stays within 1 to length.
struct ScreenService::Edit {
    ControlBlock& block;
    FieldEntry& field;
    int length;  // L, the field cut at the right margin
    int p = 1;
    bool ended = false;

    // A zero byte in the picture marks a selection position, where a single typed character is the
    // whole answer and the text editing keys do nothing.
    bool selectionAt(int k) const { return field.pictureAt(k) == 0; }
    int column() const { return field.column + p - 1; }
    // Only records the ending: the loop in editField stops once the current key's handler has
    // returned.
    void end(int code) {
        field.endingKey = code;
        ended = true;
    }
};

// Paints the help line, then hands each key to typeCharacter or editingKey until one of them, or
// an unknown key, ends the edit; the cells are then written back. The caller learns the ending
// from field.endingKey, and the cursor's last place from endRow and endColumn.
void ScreenService::editField(ControlBlock& block, FieldEntry& field, int& endRow, int& endColumn) {
    auto& display = platform_.display;
    const std::uint8_t normal = blackAndWhite_ ? 0x0F : block.normalAttribute;
    if (block.helpRow >= 1 && block.helpRow <= platform::kVideoRows) {
        for (int column = 1; column <= std::min(block.helpWidth, platform::kColumns); ++column) {
            const auto at = static_cast<std::size_t>(column - 1);
            display.character(block.helpRow, column) =
                at < field.help.size() ? field.help[at] : ' ';
            display.attribute(block.helpRow, column) = normal;
        }
    }
    // Cut at the help width, then at the screen's edge: with helpWidth 80, a field of 10 cells at
    // column 78 keeps 80 - 78 + 1 = 3.
    const int length = std::min(field.displayLength, block.helpWidth - field.column + 1);
    Edit edit{block, field, std::min(length, platform::kColumns - field.column + 1)};
    if (edit.length < 1 || field.row < 1 || field.row > platform::kVideoRows || field.column < 1) {
        field.endingKey = dos::kEnter;  // a field with no cell on the screen cannot be edited
        return;
    }
    // Taken from the first cell and given back to all of them, so a field is expected to have one
    // attribute throughout.
    const std::uint8_t savedAttribute = display.attribute(field.row, field.column);
    field.endingKey = 0;
    field.selection = 0;
    insertMode_ = false;
    display.setCursor(field.row, field.column);
    display.setCursorShape(edit.selectionAt(1) ? platform::CursorShape::kHidden
                                               : platform::CursorShape::kBlock);
    const std::uint8_t editAttribute = blackAndWhite_ ? 0x0F : field.editAttribute;
    for (int k = 1; k <= edit.length; ++k)
        display.attribute(field.row, field.column + k - 1) = editAttribute;

    while (!edit.ended) {
        display.setCursor(field.row, edit.column());
        const Key key = readKey(block, field);
        if (key.code == 0) {
            // A key that carries a raw character is looked up under its negated code; when it is
            // no editing key, the positive code is what ends the field.
            typeCharacter(edit, key.raw);
        } else if (!editingKey(edit, key.raw == 0 ? key.code : -key.code)) {
            edit.end(key.code);
        }
    }
    insertMode_ = false;
    removeMarker();
    for (int k = 1; k <= edit.length; ++k)
        display.attribute(field.row, field.column + k - 1) = savedAttribute;
    endRow = field.row;
    endColumn = std::min(edit.column(), field.column + edit.length - 1);
    // Must come after the loop and before anything repaints the field, as the typed text exists
    // only in the cells.
    writeBack(edit);
}

void ScreenService::typeCharacter(Edit& edit, std::uint8_t ch) {
    auto& display = platform_.display;
    FieldEntry& field = edit.field;
    const std::uint8_t picture = field.pictureAt(edit.p);
    if (picture == 'U') ch = upperCase(ch);
    // Tested ahead of the control character check below, which would otherwise refuse Ctrl-E.
    if (picture == 0) {
        field.selection = ch;  // Ctrl-E among them: the city screen's name to edit
        edit.end(dos::kEnter);
        return;
    }
    // A control character that is no editing key (Ctrl-C is a key in DOS, Ctrl-A anywhere) is
    // no text: typed into a field it would be saved, a heart in a city's name.
    if (ch < 0x20 || ch == 0x7F) {
        beep();
        return;
    }
    // Picture '8' takes digits alone, '9' and '#' also signs and separators; other picture
    // characters restrict nothing here.
    if ((picture == '8' && !(ch >= '0' && ch <= '9')) ||
        ((picture == '9' || picture == '#') && !acceptedInNumber(ch))) {
        beep();
        return;
    }
    auto cell = [&](int k) -> std::uint8_t& {
        return display.character(field.row, field.column + k - 1);
    };
    // Runs from the right so that each cell is copied before it is overwritten; the last character
    // drops off: "ABCD" with X typed at 2 becomes "AXBC".
    if (insertMode_)
        for (int k = edit.length; k > edit.p; --k) cell(k) = cell(k - 1);
    cell(edit.p) = ch;
    // A number is retyped, not overtyped.
    if (field.isNumeric() && edit.p == 1)
        for (int k = 2; k <= edit.length; ++k) cell(k) = ' ';
    // Position length + 1 is no cell of the field, so p steps back before the edit ends.
    if (++edit.p > edit.length) {
        edit.p = edit.length;
        edit.end(kFieldFull);
    }
}

// Carries out an editing key; false for a key that ends the field. Control characters come as
// negative codes so that they cannot be taken for scan codes.
bool ScreenService::editingKey(Edit& edit, int code) {
    auto& display = platform_.display;
    FieldEntry& field = edit.field;
    const int L = edit.length;
    int& p = edit.p;
    auto cell = [&](int k) -> std::uint8_t& {
        return display.character(field.row, field.column + k - 1);
    };
    // Taken before any key moves p, so it describes the position the key was pressed on.
    const bool onSelection = edit.selectionAt(p);
    // Closes the gap from the right: "ABCD" with 2 deleted becomes "ACD ".
    auto deleteAt = [&](int at) {
        for (int k = at; k < L; ++k) cell(k) = cell(k + 1);
        cell(L) = ' ';
    };
    switch (code) {
        case dos::kLeft:
            // Leaving over the left edge reports Ctrl-Left's code, so the caller sees one code for
            // both keys; Right does likewise with Ctrl-Right.
            if (p == 1 || onSelection)
                edit.end(dos::kCtrlLeft);
            else
                --p;
            return true;
        case dos::kRight:
            if (p == L || onSelection)
                edit.end(dos::kCtrlRight);
            else
                ++p;
            return true;
        case -dos::kTab:
            // With L = 10, Tab at 5 goes to 10, while at 6 it would pass the end and leaves the
            // field.
            if (p + 5 > L || edit.selectionAt(p + 5))
                edit.end(dos::kCtrlRight);
            else
                p += 5;
            return true;
        case dos::kShiftTab:
            if (p == 1 || onSelection)
                edit.end(dos::kCtrlLeft);
            else
                p = std::max(p - 5, 1);
            // Stops at the first cell, from 4 to 1 for example; only a second press leaves the
            // field.
            return true;
        case dos::kAltR:
            if (!onSelection) showItem(edit);
            return true;
        case dos::kInsert:
            if (onSelection) return true;
            insertMode_ = !insertMode_;
            if (insertMode_)
                placeMarker(field.row, edit.column());
            else
                removeMarker();
            return true;
        case dos::kDelete:
            if (!onSelection) deleteAt(p);
            return true;
        case dos::kCtrlHome:
        case -dos::kCtrlBackspace:
            if (onSelection) return true;
            // Drops the text before the cursor: "ABCDE" at 3 becomes "CDE  ". Each cell is read at
            // or ahead of the one written, so the move is safe in place.
            for (int k = 1; k <= L; ++k) cell(k) = k + p - 1 <= L ? cell(k + p - 1) : ' ';
            p = 1;
            return true;
        case dos::kCtrlEnd:
            if (!onSelection)
                for (int k = p; k <= L; ++k) cell(k) = ' ';
            return true;
        case -dos::kBackspace:
            // Unlike Left, Backspace at the first cell stays in the field.
            if (onSelection || p == 1) return true;
            --p;
            deleteAt(p);
            return true;
        default:
            return false;
    }
}

void ScreenService::showItem(Edit& edit) {
    edit.p = 1;
    // A copy, so that the painting is held to the cut length while the field's own displayLength
    // stays as it was.
    FieldEntry shown = edit.field;
    shown.displayLength = edit.length;
    paintField(shown);
}

void ScreenService::writeBack(Edit& edit) {
    FieldEntry& field = edit.field;
    auto& display = platform_.display;
    if (field.isNumeric()) {
        std::string cells;
        for (int k = 1; k <= edit.length; ++k)
            cells += static_cast<char>(display.character(field.row, field.column + k - 1));
        // Parsing and storing must both succeed; if either fails, the field is painted again, so
        // that the screen does not go on showing the refused text.
        const auto value = numeric::parse(cells, field.decimals);
        // A number too wide for its item is refused: the item keeps its old value.
        if (!value || !numeric::write(field.item, field.itemLength, field.storageClass, *value)) {
            beep();
            paintField(field);
        }
        return;
    }
    // The smallest of the three bounds keeps the copy inside both the cells and the item. Item
    // bytes past it are left alone: 20 cells over a 30-byte item change only the first 20.
    const int limit =
        std::min({edit.length, field.itemLength, static_cast<int>(field.item.size())});
    for (int k = 1; k <= limit; ++k)
        field.item[static_cast<std::size_t>(k - 1)] =
            display.character(field.row, field.column + k - 1);
}

void ScreenService::placeMarker(int row, int column) {
    // There is room to save what lies under one marker only; a second placed over it would save
    // the marker's own cells as background.
    removeMarker();
    auto& display = platform_.display;
    // The row above the field, or below it for row 1, so the marker never covers the cells being
    // edited. Its eight cells start at column 71 at the latest and so end by 78.
    markerRow_ = row == 1 ? 2 : row - 1;
    markerColumn_ = column > 71 ? 71 : column;
    for (int i = 0; i < 8; ++i) {
        underMarker_[2 * i] = display.character(markerRow_, markerColumn_ + i);
        underMarker_[2 * i + 1] = display.attribute(markerRow_, markerColumn_ + i);
        display.character(markerRow_, markerColumn_ + i) = kMarker[i].first;
        display.attribute(markerRow_, markerColumn_ + i) = kMarker[i].second;
    }
    markerShown_ = true;
}

void ScreenService::removeMarker() {
    // Without this check, a call with no marker up would paint old saved cells over the screen;
    // editField calls it after every edit.
    if (!markerShown_) return;
    auto& display = platform_.display;
    for (int i = 0; i < 8; ++i) {
        display.character(markerRow_, markerColumn_ + i) = underMarker_[2 * i];
        display.attribute(markerRow_, markerColumn_ + i) = underMarker_[2 * i + 1];
    }
    markerShown_ = false;
}

}  // namespace screen
