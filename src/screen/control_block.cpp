/*
 * Works out how much of an item is compared and lays out the picture runs.
 */
#include "screen/control_block.h"

#include <algorithm>

namespace screen {

std::size_t FieldEntry::comparedLength() const {
    // A negative length counts as 0 instead of becoming huge when unsigned.
    const std::size_t length = static_cast<std::size_t>(std::max(itemLength, 0));
    return std::min({length, std::size_t{80}, item.size()});
}

PictureBlock::PictureBlock() {
    // Bytes before kAny and from kSelection on stay zero, which the editor takes as selection
    // positions.
    std::fill(bytes_.begin() + kAny, bytes_.begin() + kUpper, 'X');
    std::fill(bytes_.begin() + kUpper, bytes_.begin() + kNumeric, 'U');
    std::fill(bytes_.begin() + kNumeric, bytes_.begin() + kDigits, '9');
    std::fill(bytes_.begin() + kDigits, bytes_.begin() + kSelection, '8');
}

}  // namespace screen
