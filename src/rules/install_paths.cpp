#include "rules/install_paths.h"

#include <algorithm>

namespace rules {

std::string InstallPaths::path(PathSlot k) const {
    const auto s = slot(k);
    return std::string(s.begin(), std::find(s.begin(), s.end(), 0));
}

void InstallPaths::setPath(PathSlot k, std::string_view text) {
    auto s = slot(k);
    std::fill(s.begin(), s.end(), 0);
    // The last byte stays NUL so that the path always ends inside its slot.
    std::copy_n(text.begin(), std::min(text.size(), kSlotLength - 1), s.begin());
}

}  // namespace rules
