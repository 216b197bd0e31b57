// The screen control block that a screen module fills in and hands to every call of the screen
// service, its field entries, and the picture block the fields' pictures point into.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "screen/clock_format.h"

namespace screen {

// Field kinds.
constexpr char kInactive = ' ';
constexpr char kOutput = 'O';          // painted by every step
constexpr char kInput = 'I';           // painted by every step, editable
constexpr char kInputUnpainted = 'i';  // editable; the screen cells are the only copy shown
constexpr char kOutputOnce = 'K';      // painted by the next step, then becomes 'k'
constexpr char kOutputDone = 'k';

// Storage classes of numeric items.
constexpr char kDisplayDigits = '9';
constexpr char kPacked = '3';
constexpr char kBinaryHighFirst = '4';
constexpr char kBinaryLowFirst = '5';

// The code the editor gives a field that was typed full.
constexpr int kFieldFull = 500;

struct FieldEntry {
    std::span<std::uint8_t> item;           // the bound item, in the module's storage
    std::span<const std::uint8_t> picture;  // picture position p is picture[p - 1]
    std::span<const std::uint8_t> help;     // 80 characters for the help line
    int endingKey = 0;
    int itemLength = 0;
    int displayLength = 0;
    int row = 0;
    int column = 0;
    int decimals = 0;
    char kind = kInactive;
    std::uint8_t editAttribute = 0;
    char editStyle = 0;
    char storageClass = 0;
    std::uint8_t selection = 0;  // the character typed at a selection position, 0 when none

    bool isInput() const { return kind == kInput || kind == kInputUnpainted; }
    bool isNumeric() const {
        return storageClass == kPacked || storageClass == kBinaryHighFirst ||
               storageClass == kBinaryLowFirst;
    }
    // Picture character of position p (1-based); past the picture block, any character.
    std::uint8_t pictureAt(int p) const {
        return p >= 1 && static_cast<std::size_t>(p) <= picture.size() ? picture[p - 1] : 'X';
    }
    // The item's bytes the service compares and saves: its first 80 at most.
    std::size_t comparedLength() const;
};

struct ControlBlock {
    explicit ControlBlock(int count) : fieldCount(count), fields(count) {}

    int fieldCount;
    int current = 1;
    int next = 1;
    int helpRow = 25;
    int helpWidth = 80;
    int idleTimeout = 600;
    std::uint8_t normalAttribute = 0x07;
    char displayKind = 0;  // 'C' colour, 'M' monochrome, set by the service
    int clockRow = 1;
    int clockColumn = 63;
    ClockFormat clockFormat = ClockFormat::kT12DLong;
    std::vector<FieldEntry> fields;

    FieldEntry& field(int i) { return fields.at(static_cast<std::size_t>(i - 1)); }
    const FieldEntry& field(int i) const { return fields.at(static_cast<std::size_t>(i - 1)); }
    FieldEntry& currentField() { return field(current); }
};

// 404 bytes holding runs of 80 picture characters, each run starting where a field's picture may
// point: a field longer than the rest of its run reads on into the next run.
class PictureBlock {
  public:
    static constexpr std::size_t kAny = 4, kUpper = 84, kNumeric = 164, kDigits = 244,
                                 kSelection = 324;
    PictureBlock();
    std::span<const std::uint8_t> at(std::size_t offset) const {
        return std::span<const std::uint8_t>(bytes_).subspan(offset);
    }

  private:
    std::array<std::uint8_t, 404> bytes_{};
};

}  // namespace screen
