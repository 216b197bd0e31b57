// Which host folder stands for which DOS drive letter. By default C: is the host's root;
// TLV_DRIVE_<letter> maps a letter to another folder.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

class DriveMap {
  public:
    // The drives the environment sets up: C: = "/" unless TLV_DRIVE_C says otherwise.
    static DriveMap fromEnvironment(const Environment& environment);

    // Places a drive: the letter's host folder from now on.
    void map(char letter, std::filesystem::path root);
    std::optional<std::filesystem::path> root(char letter) const;
    // Whether the drives are the host's own: no drive placed by a variable or by the program,
    // only the default C: at the host's root. DOS names then are the host's paths as they are.
    bool hostsOwn() const { return !placed_; }

    // The drive whose root holds the host path (the longest matching root) and the path below
    // that root, as DOS components joined with backslashes.
    struct Location {
        char drive;
        std::string directory;
    };
    std::optional<Location> locate(const std::filesystem::path& hostPath) const;

    // The host path of a DOS path. A relative path starts at currentDirectory of its drive.
    // Each component matches an existing entry case-insensitively, an exact match first; ".."
    // never climbs above the drive's root. Empty when the drive is not mapped.
    std::optional<std::filesystem::path> resolve(std::string_view dosPath, char currentDrive,
                                                 std::string_view currentDirectory) const;

    // The same path below its drive's root as the names are spelt, without looking at the
    // file system: what `resolve` gives wherever every name exists as spelt. Empty when the
    // drive is not mapped or the path names the root itself.
    struct Spelt {
        char drive;
        std::filesystem::path below;  // relative to the drive's root
    };
    std::optional<Spelt> spell(std::string_view dosPath, char currentDrive,
                               std::string_view currentDirectory) const;

    // Whether a host path, symbolic links resolved, lies in the drive's host folder.
    bool holds(char letter, const std::filesystem::path& resolved) const;

  private:
    std::map<char, std::filesystem::path> roots_;
    bool placed_ = false;
};

}  // namespace platform
