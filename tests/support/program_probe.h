// The tests' look inside the main program: the home directory it built and the INSTALL-PATHS
// it lends the screens, which the program itself shows to nobody.
#pragma once

#include <string>

#include "rules/install_paths.h"
#include "shell/program.h"

namespace shell {

struct ProgramProbe {
    static const std::string& homeDirectory(const Program& program) { return program.home_; }
    static const rules::InstallPaths& installPaths(const Program& program) {
        return program.paths_;
    }
};

}  // namespace shell
