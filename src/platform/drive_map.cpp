#include "platform/drive_map.h"

#include "platform/cp437.h"
#include "platform/utf8.h"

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

// A DOS name (code page 437) as the host spells it: its characters in UTF-8, so that "CAFÉ"
// made by the program is the folder every other program on the host calls CAFÉ.
std::string hostSpelling(const std::string& dosName) {
    std::string out;
    for (char c : dosName) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else
            utf8::append(out, cp437::toUnicode(b));
    }
    return out;
}

// A host name as DOS shows it: code page 437 when every character has a form there, else the
// bytes as they are (still found again: the lookup tries them too).
std::string dosSpelling(const std::string& hostName) {
    std::string out;
    for (std::size_t i = 0; i < hostName.size();) {
        const utf8::Sequence sequence = utf8::decode(std::string_view(hostName).substr(i));
        if (sequence.status != utf8::Sequence::Status::kCharacter) return hostName;
        i += sequence.length;
        if (sequence.character < 0x80) {
            out += static_cast<char>(sequence.character);
            continue;
        }
        const auto byte = cp437::fromUnicode(sequence.character);
        if (!byte || *byte < 0x80) return hostName;
        out += static_cast<char>(*byte);
    }
    return out;
}

// The entry of folder that a DOS name stands for: the exact name when it exists, else the first
// entry that differs only in case, else the name as given (for a file about to be created).
// The name is looked for as the host spells it, then as its bytes stand.
std::string matchEntry(const fs::path& folder, const std::string& dosName) {
    std::string spelt = hostSpelling(dosName);
    std::error_code error;
    for (const std::string& name : {spelt, dosName}) {
        if (fs::exists(folder / name, error)) return name;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            std::string entry = it->path().filename().string();
            if (sameIgnoringCase(entry, name)) return entry;
        }
        if (spelt == dosName) break;
    }
    return spelt;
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
    drives.roots_['C'] = "/";  // the default, not a placed drive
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
    placed_ = true;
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
            directory += dosSpelling(part.string());
        }
        best = Location{letter, directory};
        bestLength = length;
    }
    return best;
}

namespace {

// The components of a DOS path from its drive's root: a relative path goes on from the current
// directory; ".." never climbs above the root. Empty when the drive is not mapped.
std::optional<std::pair<char, std::vector<std::string>>> componentsFromRoot(
    const DriveMap& drives, std::string_view dosPath, char currentDrive,
    std::string_view currentDirectory) {
    char drive = upper(currentDrive);
    if (dosPath.size() >= 2 && dosPath[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(dosPath[0]))) {
        drive = upper(dosPath[0]);
        dosPath.remove_prefix(2);
    }
    if (!drives.root(drive)) return std::nullopt;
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
    return std::pair{drive, std::move(parts)};
}

}  // namespace

std::optional<fs::path> DriveMap::resolve(std::string_view dosPath, char currentDrive,
                                          std::string_view currentDirectory) const {
    const auto path = componentsFromRoot(*this, dosPath, currentDrive, currentDirectory);
    if (!path) return std::nullopt;
    fs::path host = *root(path->first);
    for (const auto& part : path->second) host /= matchEntry(host, part);
    return host;
}

std::optional<DriveMap::Spelt> DriveMap::spell(std::string_view dosPath, char currentDrive,
                                               std::string_view currentDirectory) const {
    const auto path = componentsFromRoot(*this, dosPath, currentDrive, currentDirectory);
    if (!path || path->second.empty()) return std::nullopt;
    Spelt spelt{path->first, {}};
    for (const auto& part : path->second) spelt.below /= hostSpelling(part);
    return spelt;
}

}  // namespace platform
