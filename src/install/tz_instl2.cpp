#include "install/tz_instl2.h"

#include <algorithm>

#include "install/fit_message.h"
#include "install/install_maps.h"
#include "install/tz_batins.h"
#include "install/tz_when.h"
#include "platform/dos_keys.h"
#include "platform/files.h"
#include "rules/rules_file.h"
#include "screen/bind_field.h"

namespace install {
namespace {

constexpr std::string_view kByHand = "The line is too long for the batch file: add it by hand.";

// The installation directory of slot 1 (ZONE-FIX's full name, as the start-up builds it): the
// path up to its last backslash, taken apart at the backslash rather than found by looking for
// "zone-" in the text, which a directory such as C:\zone-x also holds (and then gave the
// statement "C:\zone-fix C:\"). A drive's root keeps its backslash: "C:" alone would be the
// current directory of drive C:.
std::string directoryOf(const std::string& slotOne) {
    const std::string path = slotOne.substr(0, 80);
    const std::size_t last = path.rfind('\\');
    std::string directory = last == std::string::npos ? path : path.substr(0, last);
    if (directory.size() == 2 && directory[1] == ':') directory += '\\';
    return directory;
}

void setEnded(std::span<std::uint8_t> field, const std::string& text) {
    std::fill(field.begin(), field.end(), ' ');
    const std::string ended = (text + '\xFF').substr(0, field.size());
    std::copy(ended.begin(), ended.end(), field.begin());
}

}  // namespace

std::string TzInstl2::statementFor(const std::string& slotOne) {
    const std::string directory = directoryOf(slotOne);
    return platform::joinPath(directory, "zone-fix") + " " + directory;
}

bool TzInstl2::fits(const std::string& statement) {
    return statement.size() < BatchRecord::kStatementLength;
}

void TzInstl2::buildLines(const std::string& slotOne, BatchRecord& record) {
    setEnded(record.statement(), statementFor(slotOne));
    setEnded(record.prompt(), "call " + platform::joinPath(directoryOf(slotOne), "zprompt"));
}

std::string TzInstl2::ruleInForce(const std::string& slotOne, RuleOrigin rule) const {
    const std::string directory = slotOne.substr(0, slotOne.rfind('\\'));
    const std::string shown = directory.size() == 2 ? directory + "\\" : directory;
    const std::string path = platform::joinPath(directory, rules::kFileName);
    if (service_.platform().files.findFile(path).error != 0)
        return fitMessage("No LOCALDST.DB in ", shown, ": ZONE-FIX takes the default rule.");
    switch (rule) {
        case RuleOrigin::kCopied:
            return fitMessage("In force: the home's LOCALDST.DB, now also in ", shown, ".");
        case RuleOrigin::kKept:
            return fitMessage("In force: ", shown, "'s own LOCALDST.DB (the home's not copied).");
        case RuleOrigin::kNotMoved:
            break;
    }
    return fitMessage("In force: the LOCALDST.DB in ", shown, ".");
}

void TzInstl2::TZINSTL2(const rules::InstallPaths& paths, RuleOrigin rule) {
    BatchRecord record;
    const std::string name = "c:\\autoexec.bat";
    std::fill(record.bytes.begin(), record.bytes.end(), ' ');
    std::copy(name.begin(), name.end(), record.name().begin());
    screen::ControlBlock block(2);
    screen::PictureBlock pictures;
    block.normalAttribute = 0x2F;
    block.clockFormat = screen::ClockFormat::kT12DLong;
    const auto any = pictures.at(screen::PictureBlock::kAny);
    screen::bindField(service_, block, 1, {19, 51, 21}, record.name(), record.message(), any);
    screen::bindField(service_, block, 2, {20, 9, 63}, record.statement(), record.message(), any,
                      screen::kOutput);
    buildLines(paths.path(rules::PathSlot::kZoneFix), record);
    record.setMessage("");
    TZWHEN(service_.platform());
    // A statement longer than a batch record holds would reach the batch file cut, and the
    // utility would get the wrong directory: the field shows what the record holds, as for
    // any statement, and F1 adds nothing; the help line says why.
    const bool fitting = fits(statementFor(paths.path(rules::PathSlot::kZoneFix)));
    record.setMessage(ruleInForce(paths.path(rules::PathSlot::kZoneFix), rule));
    service_.VIDEOPUT(batchMap());

    block.next = 1;
    for (;;) {
        block.current = block.next;
        service_.VIDEOIO(block);
        const int key = block.currentField().endingKey;
        record.setMessage(fitting ? "" : kByHand);
        // F1 beeps where the lines must be added by hand, and where adding them failed.
        if (key == dos::kF1 && (!fitting || TZBATINS(service_.platform().files, record) > 0))
            service_.beep();
        if (key == dos::kEscape) break;
    }
    service_.VIDEOCLR();
}

}  // namespace install
