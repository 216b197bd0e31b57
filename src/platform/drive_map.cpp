#include "platform/drive_map.h"

#include <cctype>
#include <system_error>
#include <vector>

namespace platform {
namespace fs = std::filesystem;
namespace {

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

// The entry of folder that a DOS name stands for: the exact name when it exists, else the first
// entry that differs only in case, else the name as given (for a file about to be created).
std::string matchEntry(const fs::path& folder, const std::string& name) {
    std::error_code error;
    if (fs::exists(folder / name, error)) return name;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (sameIgnoringCase(entry, name)) return entry;
    }
    return name;
}

fs::path normalRoot(fs::path root) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(root, error);
    if (!error) root = canonical;
    return root.lexically_normal();
}

}  // namespace

DriveMap DriveMap::fromEnvironment(const Environment& environment) {
    DriveMap drives;
    drives.map('C', "/");
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        auto value = environment.get(std::string("TLV_DRIVE_") + letter);
        if (!value || value->empty()) continue;
        if ((*value)[0] == '~') {
            if (auto home = environment.get("HOME")) value = *home + value->substr(1);
        }
        drives.map(letter, *value);
    }
    return drives;
}

void DriveMap::map(char letter, fs::path root) {
    roots_[upper(letter)] = normalRoot(std::move(root));
}

std::optional<fs::path> DriveMap::root(char letter) const {
    const auto it = roots_.find(upper(letter));
    if (it == roots_.end()) return std::nullopt;
    return it->second;
}

bool DriveMap::holds(char letter, const fs::path& resolved) const {
    const auto base = root(letter);
    if (!base) return false;
    const fs::path relative = resolved.lexically_normal().lexically_relative(*base);
    return !relative.empty() && *relative.begin() != "..";
}

std::optional<DriveMap::Location> DriveMap::locate(const fs::path& hostPath) const {
    const fs::path path = normalRoot(hostPath);
    std::optional<Location> best;
    std::size_t bestLength = 0;
    for (const auto& [letter, root] : roots_) {
        const fs::path relative = path.lexically_relative(root);
        if (relative.empty() || *relative.begin() == "..") continue;
        const std::size_t length = root.native().size();
        if (best && length <= bestLength) continue;
        std::string directory;
        for (const auto& part : relative) {
            if (part == ".") continue;
            if (!directory.empty()) directory += '\\';
            directory += part.string();
        }
        best = Location{letter, directory};
        bestLength = length;
    }
    return best;
}

std::optional<fs::path> DriveMap::resolve(std::string_view dosPath, char currentDrive,
                                          std::string_view currentDirectory) const {
    char drive = upper(currentDrive);
    if (dosPath.size() >= 2 && dosPath[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(dosPath[0]))) {
        drive = upper(dosPath[0]);
        dosPath.remove_prefix(2);
    }
    const auto base = root(drive);
    if (!base) return std::nullopt;
    std::vector<std::string> parts;
    const bool absolute = !dosPath.empty() && (dosPath[0] == '\\' || dosPath[0] == '/');
    if (!absolute && drive == upper(currentDrive)) parts = components(currentDirectory);
    for (auto& part : components(dosPath)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    fs::path host = *base;
    for (const auto& part : parts) host /= matchEntry(host, part);
    return host;
}

}  // namespace platform
