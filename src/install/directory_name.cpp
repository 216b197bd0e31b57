#include "install/directory_name.h"

#include <algorithm>

namespace install {
namespace {

// The characters DOS refuses in a file or directory name (a backslash separates directories).
constexpr std::string_view kForbidden = "\"*+,/:;<=>?[]|";

std::string shown(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return "a control character";
    return std::string("the character ") + c;
}

}  // namespace

std::optional<std::string> refusedTarget(char drive, std::string_view name) {
    if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z')))
        return "The drive must be a letter, A to Z.";
    if (name.size() > kLongestDirectoryName)
        return "The directory name is too long: at most 60 characters, please.";
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || kForbidden.find(c) != std::string_view::npos)
            return "A DOS directory name cannot hold " + shown(c) + ".";
    }
    if (name.empty()) return std::nullopt;  // the drive's root
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(name.find('\\', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty()) return "A directory name cannot be empty between backslashes.";
        if (part.find_first_not_of(". ") == std::string_view::npos)
            return "\"" + std::string(part) + "\" is no directory name DOS allows.";
        if (end == name.size()) return std::nullopt;
        start = end + 1;
    }
}

}  // namespace install
