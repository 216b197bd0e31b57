/*
 * Works out the zone's name from the first source that gives one, without checking it against the
 * tz database, and separately picks that database's folder.
 */
#include "platform/posix/user_zone.h"

#include <fstream>
#include <system_error>

namespace platform {
namespace {

constexpr std::string_view kZoneinfoFolder = "zoneinfo/";

// "/usr/share/zoneinfo/Asia/Tokyo" gives "Asia/Tokyo"; a name without the folder is kept.
std::string zoneOf(const std::string& name) {
    // Matched anywhere, so a relative link works too: "../usr/share/zoneinfo/Europe/Paris" gives
    // "Europe/Paris".
    const auto at = name.find(kZoneinfoFolder);
    return at == std::string::npos ? name : name.substr(at + kZoneinfoFolder.size());
}

}  // namespace

std::string userZone(const Environment& environment, const ZoneFiles& files) {
    if (const auto tz = environment.get("TZ"); tz && !tz->empty())
        return zoneOf((*tz)[0] == ':' ? tz->substr(1) : *tz);
    std::error_code error;
    // Fails for a regular file as for a missing one; the error code keeps it from throwing.
    const std::filesystem::path target = std::filesystem::read_symlink(files.localtime, error);
    if (!error) return zoneOf(target.string());
    std::ifstream named(files.timezone);
    std::string zone;
    // If the file did not open, this reads nothing and zone stays empty.
    std::getline(named, zone);
    return zone;
}

std::filesystem::path zoneinfoFolder(const Environment& environment) {
    if (const auto folder = environment.get("TZDIR"); folder && !folder->empty()) return *folder;
    return "/usr/share/zoneinfo";
}

}  // namespace platform
