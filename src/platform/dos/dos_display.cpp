#include <cstring>

#include "platform/dos/bios.h"
#include "platform/dos/dos_platform.h"
#include "platform/dos/dos_tables.h"

namespace platform {
namespace {

constexpr std::uint32_t kColourText = 0xB8000, kMonochromeText = 0xB0000;
constexpr int kVisibleBytes = kVisibleRows * kRowBytes;

}  // namespace

bool DosDisplay::monochrome() {
    return ((bios::equipmentWord() >> 4) & 3) == 3;
}

int DosDisplay::videoType() {
    // The equipment word's initial video mode: 1 40-column colour, 2 80-column colour,
    // 3 monochrome, 0 an adapter with a BIOS of its own (EGA, VGA), which is colour.
    const int type = (bios::equipmentWord() >> 4) & 3;
    return type == 0 ? kVideoColour : type;
}

void DosDisplay::setTextMode() {
    // The cursor DOS had, before the mode set resets it: given back on leaving. (A fixed shape
    // would be wrong on some adapter: 2 to 10 is a block on a colour adapter's 8-line cells,
    // and a shape the user chose (MODE, a resident program) would be lost.)
    if (!shapeFound_) {
        foundShape_ = static_cast<std::uint16_t>(bios::video(0x0300).ecx);
        shapeFound_ = true;
    }
    // Mode 3, or 7 on the monochrome adapter, which has no other; then bright backgrounds
    // instead of blinking, as the screens are drawn to be seen (and as the Linux program
    // shows attribute bit 7).
    bios::video(monochrome() ? 0x0007 : 0x0003);
    bios::video(0x1003, 0x0000);
    taken_ = true;
    paletteShown_ = false;
    shownBorder_ = shownRow_ = shownColumn_ = shownShape_ = -1;
}

bool DosDisplay::hasTextScreen() {
    const std::uint8_t mode = bios::videoMode();
    return (mode == 3 || mode == 7 || mode == 2) && bios::screenColumns() == kColumns;
}

void DosDisplay::present() {
    if (!taken_) setTextMode();
    auto* text = dos32::atLinear<std::uint8_t>(monochrome() ? kMonochromeText : kColourText);
    std::memcpy(text, memory().data(), kVisibleBytes);
    for (int reg = 0; reg < 16; ++reg) {
        const auto r = static_cast<std::size_t>(reg);
        if (paletteShown_ && shownPalette_[r] == palette(reg)) continue;
        bios::video(0x1000, static_cast<std::uint32_t>(palette(reg)) << 8 | r);
        shownPalette_[r] = palette(reg);
    }
    paletteShown_ = true;
    if (border() != shownBorder_) {
        bios::video(0x1001, static_cast<std::uint32_t>(border() & 0x3F) << 8);
        shownBorder_ = border();
    }
    if (cursorRow() != shownRow_ || cursorColumn() != shownColumn_) {
        bios::video(0x0200, 0, 0,
                    static_cast<std::uint32_t>((cursorRow() - 1) & 0xFF) << 8 |
                        static_cast<std::uint32_t>((cursorColumn() - 1) & 0xFF));
        shownRow_ = cursorRow();
        shownColumn_ = cursorColumn();
    }
    if (static_cast<int>(cursorShape()) != shownShape_) {
        bios::video(0x0100, 0, dos_backend::cursorScanLines(cursorShape(), monochrome()));
        shownShape_ = static_cast<int>(cursorShape());
    }
}

void DosDisplay::restore() {
    if (!taken_) return;
    for (int row = 1; row <= kVisibleRows; ++row)
        for (int column = 1; column <= kColumns; ++column) {
            character(row, column) = ' ';
            attribute(row, column) = 0x07;
        }
    for (int reg = 0; reg < 16; ++reg)
        setPalette(reg, kDefaultPalette[static_cast<std::size_t>(reg)]);
    setBorder(0);
    setCursor(1, 1);
    setCursorShape(CursorShape::kNormal);
    present();
    if (shapeFound_) bios::video(0x0100, 0, foundShape_);
    bios::video(0x1003, 0x0001);  // blinking again, as DOS had it
    taken_ = false;
}

}  // namespace platform
