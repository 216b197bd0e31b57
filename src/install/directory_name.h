// Which installation directories DOS can have: the checks made before anything is created.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace install {

// The longest directory name as DOS makes it: "C:\" and it make 63 characters, what a path slot
// holds before its NUL (and what every later step, the menu batch file and the home directory, uses
// whole).
constexpr std::size_t kLongestDirectoryName = 60;

// Why the drive and directory name (as typed, below the drive's root; empty for the root
// itself) cannot be installed into, in a line for the help line; nothing when they can. DOS
// refuses a second dot in a name, a device name (CON, PRN, AUX, NUL, CLOCK$, COM1-COM9,
// LPT1-LPT9, with or without an extension) and the characters " * + , / : ; < = > ? [ ] |; a %
// would break the lines added to the start-up batch file; and characters outside printable ASCII
// have no one spelling that both DOSBox (which takes a host folder's bytes as they are) and a FAT
// disk mounted on Linux (which maps UTF-8 to code page 437) would show as typed.
std::optional<std::string> refusedTarget(char drive, std::string_view name);

// The name as DOS makes it: each part in capitals, cut to 8 characters and an extension of 3
// (TOLVANESOFT becomes TOLVANES, LONGNAME.TEXT LONGNAME.TEX), a dot ending a part dropped.
// For a name that refusedTarget accepts.
std::string dosDirectoryName(std::string_view typed);

}  // namespace install
