#include "install/tz_instl2.h"

#include <algorithm>

#include "install/install_maps.h"
#include "install/tz_batins.h"
#include "install/tz_when.h"
#include "platform/dos_keys.h"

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
    setEnded(record.statement(), before(slotOne, "zone-") + "zone-fix " + before(slotOne, "\\zone-"));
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
    auto bind = [&](int number, std::span<std::uint8_t> item, int row, int column, char kind) {
        auto& field = block.field(number);
        field.row = row;
        field.column = column;
        field.displayLength = static_cast<int>(item.size());
        field.itemLength = static_cast<int>(item.size());
        block.current = number;
        service_.BINDFLD(block, item, record.message(), pictures.at(screen::PictureBlock::kAny));
        field.kind = kind;
        field.editAttribute = block.displayKind == 'C' ? 0x0E : 0x70;
    };
    bind(1, record.name(), 19, 51, screen::kInput);
    bind(2, record.statement(), 20, 9, screen::kOutput);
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
