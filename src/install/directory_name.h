// Which installation directories DOS can have: the checks made before anything is created.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace install {

// The longest directory name: "C:\" and it make 63 characters, what a path slot holds before
// its NUL (and what every later step, the menu batch file and the home directory, uses whole).
constexpr std::size_t kLongestDirectoryName = 60;

// Why the drive and directory name (as typed, below the drive's root; empty for the root
// itself) cannot be installed into, in a line for the help line; nothing when they can.
std::optional<std::string> refusedTarget(char drive, std::string_view name);

}  // namespace install
