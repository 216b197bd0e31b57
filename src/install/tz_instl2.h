// TZINSTL2: the start-up batch screen. After the advice text it shows the statement that runs
// the clock-resetting utility and the batch file to add it to; F1 has TZBATINS add it.
#pragma once

#include "install/batch_record.h"
#include "install/tz_seldir.h"
#include "rules/install_paths.h"
#include "screen/service.h"

namespace install {

class TzInstl2 {
  public:
    explicit TzInstl2(screen::ScreenService& service) : service_(service) {}
    // `rule` says where the rules file of the installation came from, for the first help line.
    void TZINSTL2(const rules::InstallPaths& paths, RuleOrigin rule = RuleOrigin::kNotMoved);

    // The statement that runs the utility with the installation directory as its argument,
    // built from slot 1 (the utility's full name).
    static std::string statementFor(const std::string& slotOne);
    // Whether a statement fits the batch record's 63 bytes with its end byte.
    static bool fits(const std::string& statement);
    // The statement and prompt line built from slot 1 (for the tests).
    static void buildLines(const std::string& slotOne, BatchRecord& record);
    // The first help line: which LOCALDST.DB ZONE-FIX will read in the directory of slot 1.
    std::string ruleInForce(const std::string& slotOne, RuleOrigin rule) const;

  private:
    screen::ScreenService& service_;
};

}  // namespace install
