// The companion files that must stand in the home directory beside the program.
#pragma once

#include <array>
#include <string_view>

namespace shell {

// Entry k belongs to INSTALL-PATHS slot k; slot 5 is reserved.
constexpr std::array<std::string_view, 6> kCompanionFiles = {
    "zone-fix.com", "tlv.exe", "daykeep.com", "preview.bat", "", "cityzone.db"};
constexpr std::string_view kProgramFile = kCompanionFiles[1];
constexpr std::string_view kCityFile = kCompanionFiles[5];
// The program's DOS build, beside tlv.exe in a Linux home (where tlv.exe is the link to the
// Linux program): the installer copies it into a DOS folder as that folder's tlv.exe.
constexpr std::string_view kDosBuildFile = "tlvdos.exe";

}  // namespace shell
