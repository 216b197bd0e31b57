// VIDEOIO steps over a form of every picture and storage class, fed random key bytes: no crash,
// nothing read or written outside the bound items, no item written beyond its length.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "screen/control_block.h"
#include "screen/service.h"
#include "support/headless.h"

namespace {

// Every item sits between guard bytes that must never change.
constexpr std::uint8_t kGuard = 0xA5;
// Guard bytes on each side of an item. With 80 bytes of room between them, an item may be at most
// 80 long or its rear guard would run past the storage.
constexpr std::size_t kPad = 16;

struct GuardedItem {
    // Fills the whole storage with guard bytes first and then blanks only the item, so whatever
    // lies outside the item is guard. A 2-byte item takes bytes 16 and 17, with guards at 0 to 15
    // and from 18 on.
    explicit GuardedItem(std::size_t length) : length(length) {
        std::memset(storage.data(), kGuard, storage.size());
        std::memset(storage.data() + kPad, ' ', length);
    }
    // The span points into this object's own storage, so the object must stay where it is while
    // the span is in use.
    std::span<std::uint8_t> item() { return {storage.data() + kPad, length}; }
    bool guardsIntact() const {
        // One index walks both guards: i counts from the start of the storage and from the first
        // byte after the item.
        for (std::size_t i = 0; i < kPad; ++i)
            if (storage[i] != kGuard || storage[kPad + length + i] != kGuard) return false;
        return true;
    }
    std::size_t length;
    std::array<std::uint8_t, 80 + 2 * kPad> storage{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Headless host;
    host.clock.set(1992, 1, 25, 10, 15, 0);
    // 0xFE stands for ten minutes without a key, to reach the idle blanking; the rest are keys.
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFE)
            host.keyboard.pause(std::chrono::minutes(10));
        else
            host.keyboard.byte(data[i]);
    }
    screen::ScreenService service(host.platform);
    screen::PictureBlock pictures;
    std::array<std::uint8_t, 80> help;
    help.fill(' ');

    struct FieldLayout {
        int row, column, display, length;
        std::size_t picture;
        char kind, storageClass, style;
        int decimals;
    };
    // Display and item lengths differ on purpose in some rows: the sixth shows a 2-byte item in 8
    // columns, so a write sized by the display would reach the guards.
    const FieldLayout layouts[] = {
        {3, 1, 10, 10, screen::PictureBlock::kAny, 'I', 0, 0, 0},
        {3, 20, 8, 8, screen::PictureBlock::kUpper, 'i', 0, 0, 0},
        {5, 5, 6, 6, screen::PictureBlock::kNumeric, 'I', '9', 0, 0},
        {5, 20, 4, 4, screen::PictureBlock::kDigits, 'I', 0, 0, 0},
        {7, 1, 9, 9, screen::PictureBlock::kSelection, 'I', 0, 0, 0},
        {7, 30, 8, 2, screen::PictureBlock::kNumeric, 'I', '5', '+', 2},
        {9, 1, 12, 4, screen::PictureBlock::kNumeric, 'I', '4', ',', 0},
        {9, 40, 14, 8, screen::PictureBlock::kNumeric, 'I', '5', '$', 3},
        {11, 1, 10, 5, screen::PictureBlock::kNumeric, 'I', '3', ' ', 2},
        {11, 70, 20, 20, screen::PictureBlock::kAny, 'I', 0, 0, 0},  // cut at the margin
        {13, 1, 5, 5, screen::PictureBlock::kAny, 'O', 0, 0, 0},
        {13, 10, 5, 5, screen::PictureBlock::kAny, 'K', 0, 0, 0},
        {1, 75, 6, 6, screen::PictureBlock::kAny, 'I', 0, 0, 0},  // the marker at row 2
    };
    constexpr int n = static_cast<int>(std::size(layouts));
    // These lengths repeat the length column of layouts in the same order; a change there must be
    // made here too, or a field would claim more or fewer bytes than its guards enclose.
    std::array<GuardedItem, n> items = {
        GuardedItem(10), GuardedItem(8), GuardedItem(6), GuardedItem(4), GuardedItem(9),
        GuardedItem(2),  GuardedItem(4), GuardedItem(8), GuardedItem(5), GuardedItem(20),
        GuardedItem(5),  GuardedItem(5), GuardedItem(6)};
    screen::ControlBlock block(n);
    // Fields count from 1 and the arrays from 0: field 13 takes layouts[12] and items[12].
    for (int i = 1; i <= n; ++i) {
        const FieldLayout& s = layouts[i - 1];
        auto& f = block.field(i);
        f.row = s.row;
        f.column = s.column;
        f.displayLength = s.display;
        f.itemLength = s.length;
        f.decimals = s.decimals;
        f.editStyle = s.style;
        // BINDFLD is given no field number, so the block's current field is set before the call.
        block.current = i;
        service.BINDFLD(block, items[static_cast<std::size_t>(i - 1)].item(), help,
                        pictures.at(s.picture));
        f.kind = s.kind;
        f.storageClass = s.storageClass;
        f.editAttribute = 0x70;
    }
    block.next = 1;
    try {
        // Ends when the terminal is gone or after 100,000 steps, whichever is first, so no input
        // can keep the loop running forever.
        for (int steps = 0; steps < 100000; ++steps) {
            // Each step moves to the field the last one chose, which is why next is checked right
            // after the call, before it serves as a field number.
            block.current = block.next;
            service.VIDEOIO(block);
            if (block.next < 1 || block.next > n) std::abort();
        }
    } catch (const platform::TerminalGone&) {
    }
    // Reached after either way out of the loop, so damage done in the step that threw is found
    // too.
    for (const auto& item : items)
        if (!item.guardsIntact()) std::abort();
    return 0;
}
