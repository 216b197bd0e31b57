#include "install/directory_name.h"

#include <algorithm>
#include <vector>

namespace install {
namespace {

// The characters DOS refuses in a file or directory name (a backslash separates directories),
// and the % that batch files take as the start of a variable.
constexpr std::string_view kForbidden = "\"*+,/:;<=>?[]|%";
constexpr std::size_t kBaseLength = 8, kExtensionLength = 3;

// The names MS-DOS gives its devices: a file or directory of that name cannot be made (the
// ports up to COM9 and LPT9, as later versions name them, and the clock driver's CLOCK$).
constexpr std::string_view kDeviceNames[] = {"CON",  "PRN",  "AUX",  "NUL",  "CLOCK$", "COM1",
                                             "COM2", "COM3", "COM4", "COM5", "COM6",   "COM7",
                                             "COM8", "COM9", "LPT1", "LPT2", "LPT3",   "LPT4",
                                             "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = upper(c);
    return result;
}

// The parts of a name between its backslashes.
std::vector<std::string_view> partsOf(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(name.find('\\', start), name.size());
        parts.push_back(name.substr(start, end - start));
        if (end == name.size()) return parts;
        start = end + 1;
    }
}

std::optional<std::string> refusedPart(std::string_view part) {
    if (part.empty()) return "A directory name cannot be empty between backslashes.";
    const std::size_t dot = part.find('.');
    if (part.find_first_not_of(". ") == std::string_view::npos || dot == 0)
        return "\"" + std::string(part) + "\" is no directory name DOS allows.";
    if (dot != std::string_view::npos && part.find('.', dot + 1) != std::string_view::npos)
        return "\"" + std::string(part) + "\" has a second dot: DOS allows one.";
    const std::string base = upperCase(part.substr(0, dot));
    for (std::string_view device : kDeviceNames)
        if (base == device) return base + " is the name of a DOS device, not of a directory.";
    return std::nullopt;
}

std::string dosPart(std::string_view part) {
    const std::size_t dot = part.find('.');
    std::string made = upperCase(part.substr(0, std::min(dot, part.size())).substr(0, kBaseLength));
    if (dot != std::string_view::npos && dot + 1 < part.size())
        made += "." + upperCase(part.substr(dot + 1, kExtensionLength));
    return made;
}

std::string shown(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return "a control character";
    return std::string("the character ") + c;
}

}  // namespace

std::optional<std::string> refusedTarget(char drive, std::string_view name) {
    if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z')))
        return "The drive must be a letter, A to Z.";
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F || kForbidden.find(c) != std::string_view::npos)
            return "A DOS directory name cannot hold " + shown(c) + ".";
    }
    if (name.empty()) return std::nullopt;  // the drive's root
    for (std::string_view part : partsOf(name))
        if (auto refused = refusedPart(part)) return refused;
    if (dosDirectoryName(name).size() > kLongestDirectoryName)
        return "The directory name is too long: at most 60 characters, please.";
    return std::nullopt;
}

std::string dosDirectoryName(std::string_view typed) {
    std::string made;
    if (typed.empty()) return made;
    for (std::string_view part : partsOf(typed)) made += (made.empty() ? "" : "\\") + dosPart(part);
    return made;
}

}  // namespace install
