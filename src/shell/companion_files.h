// The companion files that must stand in the home directory beside the program.
#pragma once

#include <array>
#include <string_view>

#include "rules/city_file.h"
#include "rules/install_paths.h"

namespace shell {

using rules::kCityFile;

// Entry k belongs to INSTALL-PATHS slot k; the mark's slot names no file.
constexpr std::array<std::string_view, 6> kCompanionFiles = {
    "zone-fix.com", "tlv.exe", "daykeep.com", "preview.bat", "", kCityFile};
constexpr std::string_view companionFile(rules::PathSlot slot) {
    return kCompanionFiles[static_cast<std::size_t>(rules::slotNumber(slot) - 1)];
}
constexpr std::string_view kProgramFile = companionFile(rules::PathSlot::kProgram);
static_assert(companionFile(rules::PathSlot::kCityTable) == kCityFile);
// The program's DOS build, beside tlv.exe in a Linux home (where tlv.exe is the link to the
// Linux program): the installer copies it into a DOS folder as that folder's tlv.exe.
constexpr std::string_view kDosBuildFile = "tlvdos.exe";

}  // namespace shell
