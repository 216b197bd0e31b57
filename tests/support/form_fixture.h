// A headless platform with a screen service and helpers to build small forms in tests.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos_keys.h"
#include "screen/control_block.h"
#include "screen/service.h"
#include "support/headless.h"

namespace testing_support {

// A help line padded with spaces. Text beyond 80 characters is cut, which keeps the copy inside
// the array.
inline std::array<std::uint8_t, 80> blankHelp(std::string_view text = "") {
    std::array<std::uint8_t, 80> help;
    help.fill(' ');
    std::memcpy(help.data(), text.data(), std::min<std::size_t>(text.size(), 80));
    return help;
}

// N cannot be deduced and must be given: textItem<5>("AB") is "AB" and three spaces, and longer
// text is cut to N.
template <std::size_t N>
std::array<std::uint8_t, N> textItem(std::string_view text) {
    std::array<std::uint8_t, N> item;
    item.fill(' ');
    std::memcpy(item.data(), text.data(), std::min(text.size(), N));
    return item;
}

// Keeps the padding, so compare with text padded to N as well.
template <std::size_t N>
std::string asText(const std::array<std::uint8_t, N>& item) {
    return std::string(item.begin(), item.end());
}

// The defaults let a plain input field be written as {row, column, length}.
struct FieldSpec {
    int row, column, length;
    char kind = screen::kInput;
    std::size_t picture = screen::PictureBlock::kAny;
};

class FormFixture {
  public:
    platform::Headless host;
    // Built from host.platform, so it must stay declared after host.
    screen::ScreenService service{host.platform};
    screen::PictureBlock pictures;
    std::array<std::uint8_t, 80> help = blankHelp("help text");

    // Binds fields over the given items in the order the screens do it.
    void bind(screen::ControlBlock& block, const std::vector<FieldSpec>& specs,
              const std::vector<std::span<std::uint8_t>>& items) {
        // Specs and items count from 0 but fields from 1, so items[0] belongs to field 1. There
        // must be an item for each spec.
        for (std::size_t i = 0; i < specs.size(); ++i) {
            auto& f = block.field(static_cast<int>(i + 1));
            f.row = specs[i].row;
            f.column = specs[i].column;
            f.displayLength = specs[i].length;
            f.itemLength = static_cast<int>(items[i].size());
            block.current = static_cast<int>(i + 1);
            service.BINDFLD(block, items[i], help, pictures.at(specs[i].picture));
            f.kind = specs[i].kind;
            f.editAttribute = 0x70;
        }
        // step() starts by copying next into current, so the first step after binding runs field
        // 1.
        block.current = 1;
        block.next = 1;
    }

    // One step as the screens run it: the next field becomes the current one.
    int step(screen::ControlBlock& block) {
        block.current = block.next;
        return service.VIDEOIO(block);
    }

    platform::HeadlessKeyboard& keys() { return host.keyboard; }
    std::string row(int r, int first = 1, int last = 80) const {
        return host.display.text(r, first, last);
    }
};

}  // namespace testing_support
