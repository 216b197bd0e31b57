#include "install/tz_instl2.h"

#include <algorithm>

#include "install/install_maps.h"
#include "install/tz_batins.h"
#include "install/tz_when.h"
#include "platform/dos_keys.h"
#include "screen/bind_field.h"

namespace install {
namespace {

// The text up to the first occurrence of `mark` (all of it when there is none), from at most 80
// characters of the slot.
std::string before(const std::string& slot, std::string_view mark) {
    const std::string text = slot.substr(0, 80);
    return text.substr(0, std::min(text.find(mark), text.size()));
}

void setEnded(std::span<std::uint8_t> field, const std::string& text) {
    std::fill(field.begin(), field.end(), ' ');
    const std::string ended = (text + '\xFF').substr(0, field.size());
    std::copy(ended.begin(), ended.end(), field.begin());
}

}  // namespace

void TzInstl2::buildLines(const std::string& slotOne, BatchRecord& record) {
    setEnded(record.statement(),
             before(slotOne, "zone-") + "zone-fix " + before(slotOne, "\\zone-"));
    setEnded(record.prompt(), "call " + before(slotOne, "zone-") + "zprompt");
}

void TzInstl2::TZINSTL2(const rules::InstallPaths& paths) {
    BatchRecord record;
    const std::string name = "c:\\autoexec.bat";
    std::fill(record.bytes.begin(), record.bytes.end(), ' ');
    std::copy(name.begin(), name.end(), record.name().begin());
    screen::ControlBlock block(2);
    screen::PictureBlock pictures;
    block.normalAttribute = 0x2F;
    block.clockFormat = 5;
    const auto any = pictures.at(screen::PictureBlock::kAny);
    screen::bindField(service_, block, 1, {19, 51, 21}, record.name(), record.message(), any);
    screen::bindField(service_, block, 2, {20, 9, 63}, record.statement(), record.message(), any,
                      screen::kOutput);
    buildLines(paths.path(1), record);
    record.setMessage("");
    TZWHEN(service_.platform());
    service_.VIDEOPUT(batchMap());

    block.next = 1;
    for (;;) {
        block.current = block.next;
        service_.VIDEOIO(block);
        const int key = block.currentField().endingKey;
        record.setMessage("");
        if (key == dos::kF1 && TZBATINS(service_.platform().files, record) > 0) service_.beep();
        if (key == dos::kEscape) break;
    }
    service_.VIDEOCLR();
}

}  // namespace install
