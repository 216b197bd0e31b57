// Which folder a text option works in: the same rule as the interactive program's, so that an
// option never reads or writes anywhere the menu would not.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/drive_map.h"

namespace cli {

struct FolderRefusal {
    int status = 0;     // 0: the folder will do; else exit_status::kNoFolder
    std::string error;  // one line, without the program's name
};

// The folder must be a folder, and lie on a DOS drive of the map: a text option's files are
// DOS paths of its drive and directory, and a folder on none would make them name the files of
// another folder (the drive's root).
FolderRefusal refusalOf(const platform::DriveMap& drives, const std::filesystem::path& folder);

// A folder that no drive of the map holds (C: placed elsewhere), or whose DOS directory on the
// drive that holds it is longer than a home's path holds (61 characters after C:\), is given
// a drive of its own: the first letter from C: on that no drive has, its root the folder, so
// that the program finds itself on a DOS drive there by a path DOS can hold. The letter
// placed, or none when the folder needs none (or every letter is taken).
std::optional<char> putOnADrive(platform::DriveMap& drives, const std::filesystem::path& folder);

// Why the folder cannot be a home, when it needs a drive of its own (above) and no letter is
// free to give it one; nothing when it can.
std::optional<std::string> noDriveFor(const platform::DriveMap& drives,
                                      const std::filesystem::path& folder);

// Whether the folder holds a city file (cityzone.db, in any case, as DOS names match): what
// makes a folder a home for the text options, which read it, and may write beside it.
bool holdsCityFile(const std::filesystem::path& folder);

// The words of a failed write of `hostPath` for the text options' messages.
std::string cannotWrite(const std::string& hostPath, const std::string& reason);

}  // namespace cli
