/*
 * Checks a host folder before the program uses it, gives it a drive letter when no drive reaches
 * it yet, looks in it for a city file, and words a failed write. A refusal pairs an exit status
 * with a sentence for the user, and an empty one lets the folder through.
 */
#include "shell/option_folder.h"

#include <cctype>
#include <system_error>

#include "platform/posix_files.h"
#include "shell/exit_status.h"

namespace shell {
namespace fs = std::filesystem;

FolderRefusal refusalOf(const platform::DriveMap& drives, const fs::path& folder) {
    std::error_code error;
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

// The letter comes back only when a mapping was made here; nullopt means the folder could not be
// resolved, a drive already reaches it, or no letter is free. With C and D taken, E is used.
std::optional<char> putOnADrive(platform::DriveMap& drives, const fs::path& folder) {
    std::error_code error;
    const auto where = fs::weakly_canonical(fs::absolute(folder), error);
    if (error || drives.locate(where)) return std::nullopt;
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        if (drives.root(letter)) continue;
        drives.map(letter, where);
        return letter;
    }
    return std::nullopt;
}

bool holdsCityFile(const fs::path& folder) {
    std::error_code error;
    // A folder that cannot be opened gives the end iterator at once, so the answer is false; a
    // failed step ends the search the same way.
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

}  // namespace shell
