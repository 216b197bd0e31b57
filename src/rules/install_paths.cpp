#include "rules/install_paths.h"

#include <algorithm>

namespace rules {

std::string InstallPaths::path(int k) const {
    const auto* begin = bytes.data() + kFirstSlotAt + kSlotLength * static_cast<std::size_t>(k - 1);
    const auto* end = std::find(begin, begin + kSlotLength, 0);
    return std::string(begin, end);
}

void InstallPaths::setPath(int k, std::string_view text) {
    auto s = slot(k);
    std::fill(s.begin(), s.end(), 0);
    // The last byte stays NUL so that the path always ends inside its slot.
    std::copy_n(text.begin(), std::min(text.size(), kSlotLength - 1), s.begin());
}

}  // namespace rules
