// Messages about a path, within the 80 columns of a help line.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace install {

// before + path + after in at most 80 characters: a path too long for the room left gives up
// its middle ("C:\UTILS\...\TLVMENU.BAT"), so the start and the file name both stay readable.
inline std::string fitMessage(std::string_view before, std::string_view path,
                              std::string_view after = "") {
    constexpr std::size_t kWidth = 80, kLeast = 10;
    const std::size_t room =
        std::max(kLeast, kWidth - std::min(kWidth - kLeast, before.size() + after.size()));
    std::string shown(path);
    if (shown.size() > room) {
        const std::size_t head = (room - 3) / 2, tail = room - 3 - head;
        shown = std::string(path.substr(0, head)) + "..." +
                std::string(path.substr(path.size() - tail));
    }
    return std::string(before) + shown + std::string(after);
}

}  // namespace install
