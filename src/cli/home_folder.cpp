#include "cli/home_folder.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include "dos/tlv_com_layout.h"
#include "platform/posix/host_file.h"
#include "platform/posix/posix_files.h"
#include "shell/companion_files.h"

namespace cli {

// The files of a home folder beside the program, as the menu program knows them.
using rules::kCityFile;
using shell::kCompanionFiles;
using shell::kDosBuildFile;
using shell::kProgramFile;
namespace fs = std::filesystem;
namespace {

using Bytes = std::vector<std::uint8_t>;

// The companions copied from the installed data as they are: all but the program (a link to
// it) and the city file (made with the user's home city).
bool isCopied(std::string_view name) {
    return !name.empty() && name != kProgramFile && name != kCityFile;
}

constexpr std::string_view kStandInNote =
    " is a stand-in: the real program is a separate part of Tolvane.\r\n";

// What earlier versions put into home folders in place of ZONE-FIX and PREVIEW.BAT, byte for
// byte. Such a file never was the user's, and the real one replaces it. (The PREVIEW.BAT that
// ran ZONE-FIX by its bare name, failing outside its folder, is retired too.)
std::vector<Bytes> retiredStandIns(std::string_view name) {
    if (name == "zone-fix.com") {
        // mov dx, 010Ch; mov ah, 9; int 21h; mov ax, 4C00h; int 21h; then the text.
        Bytes bytes = {0xBA, 0x0C, 0x01, 0xB4, 0x09, 0xCD, 0x21, 0xB8, 0x00, 0x4C, 0xCD, 0x21};
        const std::string text = "ZONE-FIX" + std::string(kStandInNote) + "$";
        bytes.insert(bytes.end(), text.begin(), text.end());
        return {bytes};
    }
    if (name == "preview.bat") {
        const std::string standIn = "@echo off\r\necho PREVIEW.BAT" + std::string(kStandInNote);
        const std::string bareName = "@ECHO OFF\r\nZONE-FIX /P\r\n";
        return {Bytes(standIn.begin(), standIn.end()), Bytes(bareName.begin(), bareName.end())};
    }
    return {};
}

// The companions are DOS programs and batch files: none comes near what DOS could load.
constexpr std::size_t kLargestCompanion = 4 << 20;

std::optional<Bytes> readAll(const fs::path& path) {
    platform::FileBytes read = platform::readBounded(path, kLargestCompanion);
    if (read.status != platform::BoundedRead::kRead) return std::nullopt;
    return std::move(read.bytes);
}

// Publishes a file that must not exist yet (what the folder has, the user's own file, wins):
// 0 or the errno of the failure, for the message.
int writeNew(const fs::path& path, std::span<const std::uint8_t> bytes, unsigned mode) {
    return platform::publishNew(path, bytes, mode).error;
}

// What a folder that --home made should not hold: an empty companion, a city file of the
// wrong size (left by an earlier version's start that was cut short). The user's files are
// not touched; the user is told.
std::vector<std::string> damagedFiles(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (const std::string_view name : kCompanionFiles) {
        if (!isCopied(name)) continue;
        const fs::path path = folder / name;
        if (fs::is_regular_file(path, error) && fs::file_size(path, error) == 0)
            found.push_back(path.string() + " is empty");
    }
    const fs::path cities = folder / kCityFile;
    if (fs::is_regular_file(cities, error) && fs::file_size(cities, error) != rules::kCityFileSize)
        found.push_back(cities.string() + " holds " + std::to_string(fs::file_size(cities, error)) +
                        " bytes, not " + std::to_string(rules::kCityFileSize));
    return found;
}

// Slot 1 gets the city; a slot that already showed it gets slot 1's old city instead, so no
// city is shown twice.
void putHomeCity(rules::CityTable& cities, int city) {
    const std::int16_t old = cities.slot(1);
    for (int slot = 2; slot <= rules::kSlots; ++slot)
        if (cities.slot(slot) == city) cities.setSlot(slot, old);
    cities.setSlot(1, static_cast<std::int16_t>(city));
}

// A folder that an installer before TLV.EXE filled: its TLV.COM notice (which DOS would run
// for the command TLV) goes, and its tlv.exe, the Linux program or a link to it, becomes the
// DOS build. A plain home folder has no such notice and keeps its link.
bool retireOldInstallation(const fs::path& folder, const fs::path& data) {
    const fs::path notice = folder / "TLV.COM";
    const auto bytes = readAll(notice);
    const std::string_view marker(tlvcom::kMarker, tlvcom::kMarkerSize);
    if (!bytes ||
        std::search(bytes->begin(), bytes->end(), marker.begin(), marker.end()) == bytes->end())
        return true;
    const auto dosBuild = readAll(data / kDosBuildFile);
    if (!dosBuild) return false;
    // The link itself is removed, never what it leads to.
    std::error_code error;
    fs::remove(folder / kProgramFile, error);
    if (writeNew(folder / kProgramFile, *dosBuild, 0755) != 0) return false;
    return fs::remove(notice, error);
}

// A home's tlv.exe that is a link leading nowhere (the package that held the program removed)
// or to another tlv (the program installed elsewhere since, /usr/local/bin/tlv for
// /usr/bin/tlv) is made to lead to this program: the home would otherwise not start, or start
// an old program. A link to anything else is the user's own and stays. What was done, for
// standard error; nothing when the link leads to this program (or tlv.exe is no link).
std::optional<std::string> repointProgramLink(const fs::path& link, const fs::path& program) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(link, error))) return std::nullopt;
    const fs::path target = fs::read_symlink(link, error);
    if (error) return std::nullopt;
    const bool dangling = !fs::exists(link, error);
    if (!dangling && fs::equivalent(link, program, error)) return std::nullopt;
    const fs::path leadsTo = target.is_absolute() ? target : link.parent_path() / target;
    const std::string said = "tlv: --home: " + link.string() + " led to " + target.string();
    if (!dangling && leadsTo.filename() != program.filename())
        return said + ", not to this program (" + program.string() + "): left as it is";
    // The new link is made beside the old one and renamed over it: tlv.exe is never missing.
    const fs::path fresh = link.parent_path() / ".tlv.exe.new";
    fs::remove(fresh, error);
    fs::create_symlink(program, fresh, error);
    if (!error) fs::rename(fresh, link, error);
    if (error) {
        fs::remove(fresh, error);
        return said + (dangling ? ", which is gone" : ", another tlv") +
               ": it could not be made to lead to " + program.string();
    }
    return said + (dangling ? ", which is gone" : ", another tlv") + ": it now leads to " +
           program.string();
}

}  // namespace

std::optional<fs::path> defaultHomeFolder(const platform::Environment& environment) {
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
        if (fs::is_regular_file(candidate / kCityFile, error)) return candidate;
    }
    return std::nullopt;
}

HomeFolderMade prepareHomeFolder(const fs::path& folder, const fs::path& data,
                                 const fs::path& program, const HomeCityChooser& chooseHomeCity,
                                 const HomeCitiesMaker& makeCities) {
    HomeFolderMade made;
    std::error_code error;
    fs::create_directories(folder, error);
    if (std::error_code notThere; !fs::is_directory(folder, notThere)) {
        made.error = "cannot make the home folder " + folder.string() + ": " +
                     platform::reasonInWords(error ? error.value() : ENOTDIR);
        return made;
    }
    for (const std::string_view companion : kCompanionFiles) {
        if (!isCopied(companion)) continue;
        const std::string name(companion);
        const auto bytes = readAll(data / name);
        if (const int failure = bytes ? writeNew(folder / name, *bytes, 0644) : 0;
            !bytes || failure) {
            made.error = "cannot put " + name + " into " + folder.string() + ": " +
                         (bytes ? platform::reasonInWords(failure)
                                : "cannot read " + (data / name).string());
            return made;
        }
        const auto retired = retiredStandIns(name);
        if (const auto present = retired.empty() ? std::nullopt : readAll(folder / name);
            present && std::find(retired.begin(), retired.end(), *present) != retired.end()) {
            // The real file is written beside the stand-in, then renamed over it.
            if (const auto replaced = platform::replaceWhole(folder / name, *bytes, 0644);
                !replaced) {
                made.error = "cannot replace the stand-in " + name + " in " + folder.string() +
                             ": " + platform::reasonInWords(replaced.error);
                return made;
            }
        }
    }
    if (const auto dosBuild = readAll(data / kDosBuildFile);
        !dosBuild || writeNew(folder / kDosBuildFile, *dosBuild, 0644) != 0) {
        made.error = "cannot put " + std::string(kDosBuildFile) + " into " + folder.string();
        return made;
    }
    if (!retireOldInstallation(folder, data)) {
        made.error = "cannot put the DOS program tlv.exe into " + folder.string();
        return made;
    }
    // The home check looks for tlv.exe: the program itself, by a link that follows updates.
    const fs::path programLink = folder / kProgramFile;
    if (!fs::exists(fs::symlink_status(programLink, error))) {
        fs::create_symlink(program, programLink, error);
        if (error) {
            made.error = "cannot link tlv.exe in " + folder.string() + ": " +
                         platform::reasonInWords(error.value());
            return made;
        }
    } else if (const auto repointed = repointProgramLink(programLink, program)) {
        made.notices.push_back(*repointed);
    }
    if (!fs::exists(fs::symlink_status(folder / kCityFile, error))) {
        auto cities = makeCities ? makeCities() : shippedCities(data);
        if (!cities) {
            made.error = "cannot read " + (data / kCityFile).string();
            return made;
        }
        made.notices = cities->notices;
        // The zone list first: the chooser reads it, and a later --update-cities too. (A list
        // left by a start cut short is the one of the city file about to be made.)
        const fs::path zones = folder / kZonesFile;
        fs::remove(zones, error);
        const std::span zoneBytes(reinterpret_cast<const std::uint8_t*>(cities->zones.data()),
                                  cities->zones.size());
        if (const int failure = writeNew(zones, zoneBytes, 0644); failure != 0) {
            made.error = "cannot write " + zones.string() + ": " + platform::reasonInWords(failure);
            return made;
        }
        made.homeCity = chooseHomeCity ? chooseHomeCity(cities->table, zones) : 0;
        if (made.homeCity != 0) putHomeCity(cities->table, made.homeCity);
        for (auto& line : noticesShown(cities->table, cities->cityNotices))
            made.notices.push_back(std::move(line));
        const std::span file(cities->table.bytes.data(), rules::kCityFileSize);
        fs::remove(folder / kMadeFile, error);
        int failure = writeNew(folder / kMadeFile, file, 0644);
        if (failure == 0) failure = writeNew(folder / kCityFile, file, 0644);
        if (failure != 0) {
            made.error = "cannot write the city file in " + folder.string() + ": " +
                         platform::reasonInWords(failure);
            return made;
        }
        made.cityFileMade = true;
    }
    if (fs::is_symlink(programLink, error) && fs::equivalent(programLink, program, error))
        made.damaged = damagedFiles(folder);
    return made;
}

}  // namespace cli
