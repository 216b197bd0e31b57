/*
 * Passes each byte through screen::upperCase, stopping at length or at the span's end, whichever
 * comes first.
 */
#include "editors/uconly.h"

#include "screen/letters.h"

namespace editors {

void UCONLY(std::span<std::uint8_t> text, const std::int16_t& length) {
    for (std::int16_t i = 0; i < length && static_cast<std::size_t>(i) < text.size(); ++i)
        text[static_cast<std::size_t>(i)] = screen::upperCase(text[static_cast<std::size_t>(i)]);
}

}  // namespace editors
