/*
 * Judges whether a host folder can serve the text options and gives it a drive letter when the
 * drive map has no usable DOS path for it. putOnADrive and noDriveFor both start from
 * needingADrive, so the mapping and the explanation of why none was possible follow one test. Only
 * putOnADrive changes the caller's map.
 */
#include "cli/option_folder.h"

#include <cctype>
#include <system_error>

#include "cli/exit_status.h"
#include "platform/posix/posix_files.h"
#include "rules/install_paths.h"

namespace cli {
namespace fs = std::filesystem;

FolderRefusal refusalOf(const platform::DriveMap& drives, const fs::path& folder) {
    std::error_code error;
    // The error_code form keeps a failed lookup from throwing; a path that is not found is refused
    // just below.
    const auto status = fs::status(folder, error);
    if (!fs::exists(status))
        return {exit_status::kNoFolder, "there is no folder " + folder.string()};
    if (!fs::is_directory(status))
        return {exit_status::kNoFolder, folder.string() + " is not a directory"};
    // The interactive program's own check, in its own words.
    if (const auto where =
            platform::PosixFiles(drives, fs::absolute(folder, error)).locationError())
        return {exit_status::kNoFolder, *where};
    return {};
}

namespace {

// The search starts at C, so A and B are never given out; nothing comes back once C to Z all have
// roots.
std::optional<char> freeLetter(const platform::DriveMap& drives) {
    for (char letter = 'C'; letter <= 'Z'; ++letter)
        if (!drives.root(letter)) return letter;
    return std::nullopt;
}

// The folder as the drive map locates it, when it needs a drive of its own (see putOnADrive).
std::optional<fs::path> needingADrive(const platform::DriveMap& drives, const fs::path& folder) {
    std::error_code error;
    const auto where = fs::weakly_canonical(fs::absolute(folder), error);
    // A path that cannot be resolved counts as needing no drive: putOnADrive then leaves the map
    // alone and noDriveFor says nothing.
    if (error) return std::nullopt;
    const auto location = drives.locate(where);
    // Being on a drive is not enough: the directory must also fit. One of exactly kDirectoryLength
    // characters stays where it is, one character more asks for a drive.
    if (location && location->directory.size() <= rules::kDirectoryLength) return std::nullopt;
    return where;
}

}  // namespace

std::optional<char> putOnADrive(platform::DriveMap& drives, const fs::path& folder) {
    const auto where = needingADrive(drives, folder);
    if (!where) return std::nullopt;
    const auto letter = freeLetter(drives);
    if (letter) drives.map(*letter, *where);
    return letter;
}

std::optional<std::string> noDriveFor(const platform::DriveMap& drives, const fs::path& folder) {
    const auto where = needingADrive(drives, folder);
    if (!where || freeLetter(drives)) return std::nullopt;
    // The folder is located again only to pick the reason: a path too long on its drive, or no
    // drive at all.
    const auto location = drives.locate(*where);
    return (location ? "its DOS path " + std::string(1, location->drive) + ":\\" +
                           location->directory + " is longer than the " +
                           std::to_string(rules::kDirectoryLength) + " characters DOS holds"
                     : std::string("no DOS drive holds it")) +
           ", and no drive letter is free to give it one of its own (see TLV_DRIVE_<letter>)";
}

bool holdsCityFile(const fs::path& folder) {
    std::error_code error;
    // A folder that cannot be opened leaves the iterator at its end, and a failed step ends the
    // loop, so both answer false without throwing.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::string name = entry->path().filename().string();
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "cityzone.db") return true;
    }
    return false;
}

std::string cannotWrite(const std::string& hostPath, const std::string& reason) {
    return "cannot write " + hostPath + (reason.empty() ? "" : ": " + reason);
}

}  // namespace cli
