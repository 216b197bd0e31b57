#include "install/tz_seldir.h"

#include <algorithm>
#include <optional>

#include "dos/tlv_com_layout.h"
#include "install/directory_name.h"
#include "install/fit_message.h"
#include "install/install_maps.h"
#include "platform/dos_keys.h"
#include "platform/files.h"
#include "rules/rules_file.h"
#include "screen/bind_field.h"
#include "screen/text_item.h"

namespace install {
namespace {

constexpr std::uint8_t kFixedDisk = 0xF8;

// A failure on the host in its own terms: the host's path and the reason ("Cannot make the
// directory /TARNWELL: permission denied"), or the DOS path where the host has none to show.
// The reason is taken at once, before any other operation.
std::string hostFailure(platform::Files& files, const std::string& reason, std::string_view what,
                        const std::string& dosPath) {
    const std::string host = files.hostName(dosPath);
    return fitMessage(what, host.empty() ? dosPath : host, reason.empty() ? "" : ": " + reason);
}
// The program's DOS build, kept in a Linux home beside tlv.exe (there the link to the Linux
// program, which DOS cannot run). In DOS the home's tlv.exe is the DOS build itself.
constexpr std::string_view kDosBuild = "tlvdos.exe";
constexpr std::string_view kProgramName = "tlv.exe";

std::string folderOf(const std::string& path) {
    return path.substr(0, path.rfind('\\'));
}
std::string fileNameOf(const std::string& path) {
    return path.substr(path.rfind('\\') + 1);
}

// PREVIEW.BAT is written for its directory rather than copied: it names ZONE-FIX by its full
// path, so that it runs from any directory (C:\TARNWELL\PREVIEW typed at C:\>).
std::vector<std::uint8_t> previewBatch(const std::string& target) {
    const std::string text = "@ECHO OFF\r\n" + platform::joinPath(target, "ZONE-FIX") + " /P\r\n";
    return {text.begin(), text.end()};
}

// DOS names are the same in any case.
bool sameDosPath(std::string_view a, std::string_view b) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return upper(x) == upper(y); });
}

// What the installer copies for a slot, and to which name in the target.
struct Copy {
    std::string from, to;
};
Copy copyFor(platform::Files& files, const rules::InstallPaths& paths, rules::PathSlot k,
             const std::string& target) {
    const std::string from = paths.path(k);
    if (k == rules::PathSlot::kProgram) {
        const std::string dosBuild = platform::joinPath(folderOf(from), kDosBuild);
        if (files.probe(dosBuild).error == 0)
            return {dosBuild, platform::joinPath(target, kProgramName)};
    }
    return {from, target};
}

// TLV.COM as installers before this one wrote it: a notice that tlv runs on Linux, which DOS
// would run before TLV.EXE for the command TLV. Anything else by that name is the user's.
bool isOldNotice(platform::Files& files, const std::string& path) {
    constexpr std::size_t kLargestNotice = 4096;
    const auto read = files.read(path, kLargestNotice);
    if (read.error != 0) return false;
    const std::string_view marker(tlvcom::kMarker, tlvcom::kMarkerSize);
    return std::search(read.bytes.begin(), read.bytes.end(), marker.begin(), marker.end()) !=
           read.bytes.end();
}

// A directory is told by its directory bit alone. DOS sets other bits on directories too:
// DOSBox and most DOS versions give an existing folder 30h (directory and archive), so a
// comparison with 10h exactly would take every existing folder for none.
bool isDirectory(platform::Files& files, const std::string& path) {
    std::uint16_t attributes = 0;
    return files.attributes(path, attributes).error == 0 &&
           (attributes & platform::kAttributeDirectory) != 0;
}

// A directory the product cannot be installed into, and why, before anything is made or copied
// there: the one the program runs from (the DOS build would replace the running home's
// tlv.exe, in a Linux home the Linux program itself), and a Linux home, which keeps the DOS
// build beside tlv.exe (an installation never does) and whose tlv.exe is the Linux program's.
std::optional<std::string> refusedHome(platform::Files& files, const rules::InstallPaths& paths,
                                       const std::string& target) {
    const std::string home = folderOf(paths.path(rules::PathSlot::kZoneFix));
    // (The host names a file by its folder's real path: the folder through a link included.)
    const std::string hostTarget = files.hostName(platform::joinPath(target, kProgramName));
    if (sameDosPath(target, home) ||
        (!hostTarget.empty() &&
         hostTarget == files.hostName(paths.path(rules::PathSlot::kProgram))))
        return fitMessage("Cannot install into ", target, ": tlv runs from there");
    if (files.probe(platform::joinPath(target, kDosBuild)).error == 0)
        return fitMessage("Cannot install into ", target, ": a Linux tlv home (it has tlvdos.exe)");
    return std::nullopt;
}

}  // namespace

std::string TzSelDir::directoryName() const {
    const std::string name(directory_.begin(), directory_.end());
    return name.substr(0, name.find(' '));
}

std::string TzSelDir::typedName() const {
    const std::string name(directory_.begin(), directory_.end());
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

std::string TzSelDir::targetPath() const {
    return std::string(1, static_cast<char>(drive_[0])) + ":\\" + dosDirectoryName(directoryName());
}

void TzSelDir::announceHostFolder() {
    // With the host's own drives (C: its root) a DOS name is a host path: say once where the
    // directory will be, before anything is made there.
    if (!hostsOwn_) return;
    const std::string host = service_.platform().files.hostName(targetPath());
    if (host.empty()) return;
    const char drive = static_cast<char>(drive_[0]);
    screen::setText(
        message_, fitMessage("Note: -- " + targetPath() + " will be ", host,
                             std::string(" here (TLV_DRIVE_") + drive + " moves " + drive + ":)"));
}

void TzSelDir::checkField(int field) {
    auto& files = service_.platform().files;
    if (field == 1) {
        std::uint8_t descriptor = 0;
        if (files.mediaDescriptor(static_cast<char>(drive_[0]), descriptor).error != 0 ||
            descriptor != kFixedDisk) {
            screen::setText(
                message_, "Warning -- " + std::string(1, static_cast<char>(drive_[0])) +
                              ": is NOT a Hard Drive. A Floppy should ONLY be used on a Network!");
            service_.beep();
        }
        return;
    }
    const bool refused = refusedTarget(static_cast<char>(drive_[0]), directoryName()).has_value();
    if (!refused && isDirectory(files, targetPath()))
        screen::setText(message_, "Note: -- " + targetPath() +
                                      " Already Exists, Press [F3] if you wish to continue.");
    else if (!refused && dosDirectoryName(directoryName()) != typedName())
        // DOS cuts the name (at a blank too, as the target path is built); the user sees the
        // name it will have before anything is made.
        screen::setText(message_, "Note: -- DOS names it " + targetPath());
}

std::string TzSelDir::install(rules::InstallPaths& paths) {
    auto& files = service_.platform().files;
    const char drive = static_cast<char>(drive_[0]);
    const char previousDrive = files.currentDrive();
    const std::string previousDirectory =
        std::string(1, previousDrive) + ":\\" + files.currentDirectory(previousDrive);
    // A name DOS cannot have, or one too long for the path slots, is refused before anything
    // is made: the directory made, the copies, the menu batch file and the new home are then
    // always one and the same directory.
    if (const auto refused = refusedTarget(drive, directoryName())) return *refused;
    std::string target = targetPath();
    if (const auto refused = refusedHome(files, paths, target)) return *refused;
    // Going back where the program was: a failed installation moves nothing. The message
    // says what failed on the host, and why.
    auto undo = [&] {
        files.selectDrive(previousDrive);
        files.changeDirectory(previousDirectory);
    };
    auto failed = [&](const platform::FileStatus& status, std::string_view what,
                      const std::string& dosPath) {
        undo();
        return hostFailure(files, status.reason, what, dosPath);
    };
    const platform::FileStatus made = files.makeDirectory(target);
    if (made.error != 0 && !isDirectory(files, target))
        return hostFailure(files, made.reason, "Cannot make the directory ", target);
    platform::FileStatus entered = files.selectDrive(drive);
    if (entered.error == 0) entered = files.changeDirectory(target);
    if (entered.error != 0) return failed(entered, "Cannot enter the directory ", target);
    target = std::string(1, drive) + ":\\" + files.currentDirectory(drive);
    // DOS names the directory as it is on the disk; through a link that can be longer than
    // what was typed, and a path slot holds 63 characters.
    if (target.size() > 3 + kLongestDirectoryName) {
        undo();
        return fitMessage("The directory is too deep for DOS: ", target);
    }
    // The slots change only once every file is there, so that a failure leaves the paths whole.
    rules::InstallPaths updated = paths;
    for (const rules::PathSlot k : rules::kFileSlots) {
        // The copy takes its two names as they are (a home such as C:\MY HOME included): no
        // command line is built from them for anything to take apart again.
        const std::string name = fileNameOf(paths.path(k));
        if (k == rules::PathSlot::kPreview) {
            if (const auto written =
                    files.replace(platform::joinPath(target, name), previewBatch(target));
                written.error != 0)
                return failed(written, "Cannot write " + name + " to ", target);
        } else {
            const Copy copy = copyFor(files, paths, k, target);
            // A tlv.exe there that the DOS build replaces (the Linux program, or a link to it)
            // is removed first: a save through a link would replace what the link leads to.
            if (copy.to != target) files.remove(copy.to);
            if (const auto copied = files.copy(copy.from, copy.to); copied.error != 0)
                return failed(copied, "Cannot copy " + name + " to ", target);
        }
        auto slot = updated.slot(k);
        std::fill(slot.begin(), slot.begin() + rules::kHomeLength, 0);
        std::copy(target.begin(), target.end(), slot.begin());
        std::fill(slot.begin() + rules::kHomeLength, slot.end(), ' ');
    }
    // The user's rule goes where the product goes; a rule the directory has is its own, kept.
    const std::string homeRules =
        platform::joinPath(folderOf(paths.path(rules::PathSlot::kZoneFix)), rules::kFileName);
    const std::string targetRules = platform::joinPath(target, rules::kFileName);
    if (sameDosPath(homeRules, targetRules)) {
        // Installed into the home itself: its rule is the home's, as it was.
    } else if (files.findFile(targetRules).error != 0) {
        if (files.findFile(homeRules).error == 0) {
            if (const auto copied = files.copy(homeRules, target); copied.error != 0)
                return failed(copied, "Cannot copy " + std::string(rules::kFileName) + " to ",
                              target);
            rule_ = RuleOrigin::kCopied;
        }
    } else {
        rule_ = RuleOrigin::kKept;
    }
    const std::string menu =
        "@echo off\r\n" + std::string(1, drive) + ":\r\nCD " + target + "\r\ntlv\x1A";
    const std::string menuPath = target + (target.ends_with('\\') ? "" : "\\") + "TLVMENU.BAT";
    if (const auto written =
            files.replace(menuPath, std::vector<std::uint8_t>(menu.begin(), menu.end()));
        written.error != 0)
        return failed(written, "Cannot write ", menuPath);
    // An earlier installation's notice TLV.COM would run before TLV.EXE: it goes.
    const std::string comPath = platform::joinPath(target, "TLV.COM");
    if (const auto removed =
            isOldNotice(files, comPath) ? files.remove(comPath) : platform::FileStatus{};
        removed.error != 0)
        return failed(removed, "Cannot delete ", comPath);
    auto mark = updated.slot(rules::PathSlot::kMark);
    std::fill(mark.begin(), mark.end(), 0xFF);
    paths = updated;
    return "";
}

int TzSelDir::TZSELDIR(rules::InstallPaths& paths, char drive) {
    screen::ControlBlock block(2);
    screen::PictureBlock pictures;
    block.normalAttribute = 0x2F;
    block.clockFormat = screen::ClockFormat::kT12DLong;
    drive_[0] = static_cast<std::uint8_t>(drive);
    rule_ = RuleOrigin::kNotMoved;
    screen::setText(directory_, "TARNWELL");
    screen::setText(message_, "");
    if (firstVisit_) announceHostFolder();
    firstVisit_ = false;
    const auto upper = pictures.at(screen::PictureBlock::kUpper);
    screen::bindField(service_, block, 1, {17, 35, 1}, drive_, message_, upper);
    screen::bindField(service_, block, 2, {20, 10, 62}, directory_, message_, upper);
    service_.VIDEOPUT(directoryMap());

    block.next = 1;
    for (;;) {
        const int c = block.next;
        block.current = c;
        service_.VIDEOIO(block);
        screen::setText(message_, "");
        checkField(c);
        const int key = block.field(c).endingKey;
        if (key == dos::kF3) {
            const std::string failed = install(paths);
            if (failed.empty()) break;
            // The installation is not done: the screen says what failed and stays.
            screen::setText(message_, failed);
            service_.beep();
            block.next = c;
            continue;
        }
        if (key == dos::kEscape) break;
    }
    service_.VIDEOCLR();
    const auto mark = paths.slot(rules::PathSlot::kMark);
    return std::all_of(mark.begin(), mark.end(), [](std::uint8_t b) { return b == 0xFF; })
               ? kInstalled
               : 0;
}

}  // namespace install
