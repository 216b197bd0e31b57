/*
 * Chooses the field to edit after a key has ended the current one. nextField first rules out the
 * cases that stay put, then moves a Walk over the field numbers from the current field. Vertical
 * moves first look for another row and then settle on a field by the cursor's column. The control
 * block is only read; the caller gets a field number back.
 */
#include "screen/next_field.h"

#include "platform/dos_keys.h"

namespace screen {
namespace {

class Walk {
  public:
    Walk(const ControlBlock& block, int start) : block_(block), at_(start) {}

    bool input(int i) const { return block_.field(i).isInput(); }
    int row(int i) const { return block_.field(i).row; }
    int column(int i) const { return block_.field(i).column; }
    int count() const { return block_.fieldCount; }
    int at() const { return at_; }
    bool wrapped() const { return wrapped_; }

    // One step to the next input field forward; past the last field it wraps to the first.
    void forward() {
        // The guard ends the search after one full round, even when no field is an input field.
        for (int guard = 0; guard < count(); ++guard) {
            if (++at_ > count()) at_ = 1, wrapped_ = true;
            if (input(at_)) return;
        }
    }
    void backward() {
        for (int guard = 0; guard < count(); ++guard) {
            if (--at_ < 1) at_ = count(), wrapped_ = true;
            if (input(at_)) return;
        }
    }
    void jump(int to) { at_ = to; }

  private:
    const ControlBlock& block_;
    int at_;
    bool wrapped_ = false;
};

bool anyInput(const ControlBlock& block) {
    for (int i = 1; i <= block.fieldCount; ++i)
        if (block.field(i).isInput()) return true;
    return false;
}

bool isFunctionKey(int key) {
    return (key >= dos::kF1 && key <= dos::kF10) ||
           (key >= dos::kShiftF1 && key <= dos::kAltF1 + 9);
}

// Down lands on the field of the new row nearest to the left of the cursor's column.
void keepColumnDown(Walk& walk, int column) {
    for (int guard = 0; guard < walk.count(); ++guard) {
        const int after = walk.at() + 1;
        // Moves right while the next field is an input field on the same row starting at or before
        // the column: with fields at 10, 30 and 50 and the cursor at 35, it stops at 30.
        if (after > walk.count() || walk.row(after) != walk.row(walk.at()) || !walk.input(after) ||
            walk.column(after) > column)
            return;
        walk.jump(after);
    }
}

void keepColumnUp(Walk& walk, int column) {
    for (int guard = 0; guard < walk.count(); ++guard) {
        const int before = walk.at() - 1;
        // Going backward enters a row from its right end, so this moves left until a field starts
        // at or before the column.
        if (before < 1 || walk.row(before) != walk.row(walk.at()) || !walk.input(before) ||
            walk.column(walk.at()) <= column)
            return;
        walk.jump(before);
    }
}

}  // namespace

int nextField(const ControlBlock& block, int current, int key, std::uint8_t selection, int row,
              int column) {
    if (!anyInput(block) || isFunctionKey(key) || selection != 0) return current;
    Walk walk(block, current);
    switch (key) {
        case dos::kHome:
            walk.jump(1);
            if (!walk.input(1)) walk.forward();
            break;
        case dos::kEnd:
            walk.jump(walk.count());
            if (!walk.input(walk.count())) walk.backward();
            break;
        case dos::kDown:
            // Stops at the first input field below the cursor's row; a wrap also ends the loop,
            // since there may be no lower row.
            do walk.forward();
            while (!walk.wrapped() && walk.row(walk.at()) <= row);
            keepColumnDown(walk, column);
            break;
        case dos::kUp:
            do walk.backward();
            while (!walk.wrapped() && walk.row(walk.at()) >= row);
            keepColumnUp(walk, column);
            break;
        case dos::kCtrlLeft:
            walk.backward();
            break;
        default:
            // Other ending codes, such as Enter, Ctrl-Right and kFieldFull, go to the next input
            // field.
            walk.forward();
            break;
    }
    return walk.at();
}

}  // namespace screen
