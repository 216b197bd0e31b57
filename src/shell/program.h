// TLV, the main program: start-up checks, the main menu TZ-MENU, and the dispatch to the
// screens. It owns INSTALL-PATHS, the rules screen map and one of each screen module.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "clocks/tlv_setim.h"
#include "clocks/tlv_world.h"
#include "editors/tlv_ecity.h"
#include "editors/tz_rules.h"
#include "install/tz_instl2.h"
#include "install/tz_seldir.h"
#include "rules/install_paths.h"
#include "screen/control_block.h"
#include "screen/screen_image.h"
#include "screen/service.h"
#include "shell/companion_files.h"
#include "shell/menu_choices.h"

namespace shell {

constexpr std::string_view kMustRunFromHome =
    "You MUST run this program from the Directory Where it is INSTALLED";

class Program {
  public:
    explicit Program(platform::Platform& platform);

    // Runs the program with its start-up argument (leading blanks already removed or not);
    // returns the exit status.
    int TLV(std::string_view argument);

    // How the installation screen starts: its drive in place of the current one (where the
    // start made up a drive for the home folder, the drive DOS boots from) and whether the
    // drives are the host's own.
    void startInstallation(const install::InstallStart& start) {
        installDrive_ = start.drive;
        selectDirectory_.drivesAreHostsOwn(start.hostsOwn);
    }

    // Why the host refused the companion file that could not be opened at the start (a link
    // another user owns, permission denied), in its few words; empty when it was not refused
    // but missing, or the host gives no reason. DOS's own message cannot hold it.
    const std::string& refusedCompanion() const { return refusedCompanion_; }

  private:
    friend struct ProgramProbe;  // the tests' look at the home and the path slots

    void buildHomeDirectory();
    // Finishes or undoes the saves of the home's files that were cut short.
    void settleSaves();
    // Builds the path slots and opens each companion file; the DOS error of the first that
    // cannot be opened, else 0, and the message that names it.
    int checkCompanionFiles(std::string& message);
    void installChoice();
    void bindChoiceField();
    bool validChoice(std::uint8_t c) const;
    void carryOut(std::optional<Choice> chosen);
    void runMenu();

    platform::Platform& platform_;
    screen::ScreenService service_;
    std::string home_;
    std::string refusedCompanion_;
    rules::InstallPaths paths_;
    screen::ScreenImage menu_;
    screen::ScreenImage rulesMap_;
    screen::ControlBlock menuBlock_{1};
    screen::PictureBlock pictures_;
    std::array<std::uint8_t, 1> choice_{0xFF};
    std::array<std::uint8_t, 80> menuHelp_{};
    editors::TzRules rules_;
    editors::TlvECity cities_;
    clocks::TlvSetim calibration_;
    clocks::TlvWorld world_;
    install::TzSelDir selectDirectory_;
    install::TzInstl2 batchScreen_;
    char installDrive_ = 0;  // 0: the current drive at the start
};

}  // namespace shell
