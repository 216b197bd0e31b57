// TZSELDIR: the installation screen. It asks for a drive and a directory, warns about a drive
// that is no hard disk and a directory that exists, and on F3 makes the directory, copies the
// companion files there and writes the menu batch file TLVMENU.BAT.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "rules/install_paths.h"
#include "screen/service.h"

namespace install {

constexpr int kInstalled = 20;

// Where the rules file in force after the installation screen came from: the installation
// copied the home's, or kept the one the directory had; kNotMoved when nothing was installed
// (or the directory has none and neither had the home).
enum class RuleOrigin { kNotMoved, kCopied, kKept };

// What the start-up knows of the drives, for the installation screen.
struct InstallStart {
    char drive = 0;        // the drive the screen starts at; 0: the current drive at the start
    bool hostsOwn = true;  // the drives are the host's own (C: its root, none placed), so that
                           // the first visit says where the directory will be on the host
};

class TzSelDir {
  public:
    explicit TzSelDir(screen::ScreenService& service) : service_(service) {}

    // 20 when the product now lives in the directory that slot 1 names; anything else when the
    // user left or (the screen said so) the installation could not be done.
    int TZSELDIR(rules::InstallPaths& paths, char drive);

    // What the last call did with the rules file.
    RuleOrigin ruleOrigin() const { return rule_; }

    // Whether the drives are the host's own (see InstallStart).
    void drivesAreHostsOwn(bool own) { hostsOwn_ = own; }

  private:
    std::string directoryName() const;  // the directory field up to its first blank
    std::string typedName() const;      // the directory field without its trailing blanks
    std::string targetPath() const;
    void checkField(int field);
    void announceHostFolder();
    // Runs the installation; an empty string when it ran to its end, else what failed.
    std::string install(rules::InstallPaths& paths);

    screen::ScreenService& service_;
    std::array<std::uint8_t, 1> drive_{};
    std::array<std::uint8_t, 62> directory_{};
    std::array<std::uint8_t, 80> message_{};
    bool firstVisit_ = true;
    bool hostsOwn_ = true;
    RuleOrigin rule_ = RuleOrigin::kNotMoved;
};

}  // namespace install
