#include "platform/home_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>
#include <vector>

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr const char* kCopied[] = {"zone-fix.com", "daykeep.com", "preview.bat"};
constexpr std::size_t kSlots = 21;
constexpr std::uintmax_t kCityFileSize = 11'041;

constexpr std::string_view kStandInNote =
    " is a stand-in: the real program is a separate part of Tolvane.\r\n";

// What earlier versions put into home folders in place of ZONE-FIX and PREVIEW.BAT, byte for
// byte. Such a file never was the user's, and the real one replaces it.
std::optional<std::vector<char>> retiredStandIn(std::string_view name) {
    if (name == "zone-fix.com") {
        // mov dx, 010Ch; mov ah, 9; int 21h; mov ax, 4C00h; int 21h; then the text.
        std::vector<char> bytes = {'\xBA', '\x0C', '\x01', '\xB4', '\x09', '\xCD',
                                   '\x21', '\xB8', '\x00', '\x4C', '\xCD', '\x21'};
        const std::string text = "ZONE-FIX" + std::string(kStandInNote) + "$";
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    }
    if (name == "preview.bat") {
        const std::string text = "@echo off\r\necho PREVIEW.BAT" + std::string(kStandInNote);
        return std::vector<char>(text.begin(), text.end());
    }
    return std::nullopt;
}

std::optional<std::vector<char>> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

constexpr std::string_view kTemporaryPrefix = ".tlvnew.";

// Writes the bytes whole under a temporary name in the folder: the name, or nothing.
std::optional<fs::path> writeTemporary(const fs::path& target, const std::vector<char>& bytes,
                                       mode_t mode) {
    std::string name = (target.parent_path() / (std::string(kTemporaryPrefix) +
                                                target.filename().string() + ".XXXXXX"))
                           .string();
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool whole =
        done == bytes.size() && ::fchmod(fd, mode & ~mask) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    if (whole) return fs::path(name);
    ::unlink(name.c_str());
    return std::nullopt;
}

void flushFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Publishes a file that must not exist yet: written whole under a temporary name, then linked
// to its own name. link() refuses a name that is taken, so what the folder has (the user's own
// file) always wins, and a start killed at any moment leaves the whole file or none.
bool writeNew(const fs::path& path, const std::vector<char>& bytes, mode_t mode) {
    const auto temporary = writeTemporary(path, bytes, mode);
    if (!temporary) return false;
    const bool published = ::link(temporary->c_str(), path.c_str()) == 0 || errno == EEXIST;
    ::unlink(temporary->c_str());
    flushFolder(path.parent_path());
    return published;
}

// Replaces a retired stand-in with the real file: written beside it, then renamed over it.
bool replaceStandIn(const fs::path& path, const std::vector<char>& bytes) {
    const auto temporary = writeTemporary(path, bytes, 0644);
    if (!temporary) return false;
    if (::rename(temporary->c_str(), path.c_str()) == 0) return true;
    ::unlink(temporary->c_str());
    return false;
}

// Temporaries of a start that was killed: a minute old, nobody is writing them any more.
void removeStaleTemporaries(const fs::path& folder) {
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (!entry.path().filename().string().starts_with(kTemporaryPrefix)) continue;
        const auto written = fs::last_write_time(entry.path(), error);
        if (!error && now - written > std::chrono::minutes(1)) fs::remove(entry.path(), error);
    }
}

// What a folder that --home made should not hold: an empty companion, a city file of the
// wrong size (left by an earlier version's start that was cut short). The user's files are
// not touched; the user is told.
std::vector<std::string> damagedFiles(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (const char* name : kCopied)
        if (fs::is_regular_file(folder / name, error) && fs::file_size(folder / name, error) == 0)
            found.push_back((folder / name).string() + " is empty");
    const fs::path cities = folder / "cityzone.db";
    if (fs::is_regular_file(cities, error) && fs::file_size(cities, error) != kCityFileSize)
        found.push_back(cities.string() + " holds " + std::to_string(fs::file_size(cities, error)) +
                        " bytes, not " + std::to_string(kCityFileSize));
    return found;
}

// Slot 1 gets the city; a slot that already showed it gets slot 1's old city instead, so no
// city is shown twice.
void putHomeCity(std::vector<char>& file, int city) {
    auto word = [&](std::size_t slot) {
        return static_cast<int>(static_cast<unsigned char>(file[2 * slot]) |
                                static_cast<unsigned char>(file[2 * slot + 1]) << 8);
    };
    auto set = [&](std::size_t slot, int value) {
        file[2 * slot] = static_cast<char>(value & 0xFF);
        file[2 * slot + 1] = static_cast<char>((value >> 8) & 0xFF);
    };
    const int old = word(0);
    for (std::size_t slot = 1; slot < kSlots; ++slot)
        if (word(slot) == city) set(slot, old);
    set(0, city);
}

}  // namespace

std::optional<fs::path> defaultHomeFolder(const Environment& environment) {
    if (const auto data = environment.get("XDG_DATA_HOME");
        data && !data->empty() && fs::path(*data).is_absolute())
        return fs::path(*data) / "tolvane";
    if (const auto home = environment.get("HOME"); home && !home->empty())
        return fs::path(*home) / ".local" / "share" / "tolvane";
    return std::nullopt;
}

std::optional<fs::path> dataFolderOf(const fs::path& program) {
    const fs::path bin = program.parent_path();
    for (const fs::path& candidate :
         {bin.parent_path() / "share" / "tolvane", bin / "share" / "tolvane"}) {
        std::error_code error;
        if (fs::is_regular_file(candidate / "cityzone.db", error)) return candidate;
    }
    return std::nullopt;
}

std::string userZone(const Environment& environment, const fs::path& localtime) {
    auto zoneOf = [](std::string name) {
        const auto at = name.find("zoneinfo/");
        return at == std::string::npos ? name : name.substr(at + 9);
    };
    if (const auto tz = environment.get("TZ"); tz && !tz->empty())
        return zoneOf((*tz)[0] == ':' ? tz->substr(1) : *tz);
    std::error_code error;
    const fs::path target = fs::read_symlink(localtime, error);
    return error ? "" : zoneOf(target.string());
}

HomeFolderMade prepareHomeFolder(const fs::path& folder, const fs::path& data,
                                 const fs::path& program, const HomeCityChooser& chooseHomeCity) {
    HomeFolderMade made;
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) {
        made.error = "cannot make the home folder " + folder.string();
        return made;
    }
    removeStaleTemporaries(folder);
    for (const char* name : kCopied) {
        const auto bytes = readAll(data / name);
        if (!bytes || !writeNew(folder / name, *bytes, 0644)) {
            made.error = "cannot put " + std::string(name) + " into " + folder.string();
            return made;
        }
        if (const auto standIn = retiredStandIn(name);
            standIn && readAll(folder / name) == standIn && !replaceStandIn(folder / name, *bytes)) {
            made.error = "cannot replace the stand-in " + std::string(name) + " in " +
                         folder.string();
            return made;
        }
    }
    // The home check looks for tlv.exe: the program itself, by a link that follows updates.
    if (!fs::exists(fs::symlink_status(folder / "tlv.exe", error))) {
        fs::create_symlink(program, folder / "tlv.exe", error);
        if (error) {
            made.error = "cannot link tlv.exe in " + folder.string() + ": " + error.message();
            return made;
        }
    }
    if (!fs::exists(fs::symlink_status(folder / "cityzone.db", error))) {
        auto cities = readAll(data / "cityzone.db");
        if (!cities || cities->size() < 2 * kSlots) {
            made.error = "cannot read " + (data / "cityzone.db").string();
            return made;
        }
        made.homeCity = chooseHomeCity ? chooseHomeCity(*cities) : 0;
        if (made.homeCity != 0) putHomeCity(*cities, made.homeCity);
        if (!writeNew(folder / "cityzone.db", *cities, 0644)) {
            made.error = "cannot write the city file in " + folder.string();
            return made;
        }
        made.cityFileMade = true;
    }
    if (fs::is_symlink(folder / "tlv.exe", error) &&
        fs::equivalent(folder / "tlv.exe", program, error))
        made.damaged = damagedFiles(folder);
    return made;
}

}  // namespace platform
