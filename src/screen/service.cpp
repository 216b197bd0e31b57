/*
 * Paints maps and items into video memory, binds fields to items and takes a form through one
 * field at a time. Each step repaints the fields, saves the current item, lets an input field be
 * edited, then reports whether the item changed and picks the next field. One save area serves
 * both that comparison and the numeric probe, so each save replaces the last. The display is
 * classified once, on the first bind or step, and whether it is black and white then decides if
 * attributes are overridden after painting.
 */
#include "screen/service.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/dos_keys.h"
#include "screen/fatal.h"
#include "screen/next_field.h"
#include "screen/numeric.h"

namespace screen {
namespace {

bool validCell(int row, int column) {
    return row >= 1 && row <= platform::kVideoRows && column >= 1 && column <= platform::kColumns;
}

// The probe values of ones (1111, 111111111, 111111111111111111) in each byte order.
struct Probe {
    int length;
    // Only the first `length` bytes count; the high-first form is these read backwards.
    std::array<std::uint8_t, 8> lowFirst;
};
constexpr std::array<Probe, 3> kProbes = {{
    {2, {0x57, 0x04}},
    {4, {0xC7, 0x6B, 0x9F, 0x06}},
    {8, {0xC7, 0x71, 0x60, 0x84, 0xF7, 0xBE, 0x8A, 0x01}},
}};

}  // namespace

void ScreenService::beep() {
    platform_.console.write("\a");
}

// The commands and queries run only until a type is accepted, but every call copies the kind into
// the block, since each block carries its own.
void ScreenService::detectDisplay(ControlBlock& block) {
    if (!detected_) {
        int type = platform_.display.videoType();
        // An adapter that is not yet in 80-column colour text is switched and asked again;
        // a few tries are enough for any adapter that can do it at all.
        for (int attempt = 0; attempt < 3 && (type == 0 || type == 1); ++attempt) {
            platform_.commands.run("MODE CO80");
            type = platform_.display.videoType();
        }
        if (type == platform::kVideoColour) platform_.commands.run("MODE CO80");
        blackAndWhite_ = platform_.environment.asksBlackAndWhite();
        if (type == platform::kVideoColour) {
            displayKind_ = 'C';
        } else if (type == platform::kVideoMonochrome) {
            displayKind_ = 'M';
        } else {
            stop("Monitor type not supported. Video Type = " + std::to_string(type), 1);
        }
        detected_ = true;
    }
    block.displayKind = displayKind_;
}

void ScreenService::BINDFLD(ControlBlock& block, std::span<std::uint8_t> item,
                            std::span<const std::uint8_t> help,
                            std::span<const std::uint8_t> picture) {
    FieldEntry& field = block.currentField();
    field.item = item;
    field.picture = picture;
    field.help = help;
    // Keeps the item's real content so that WHAT_TYPE_NBR can put it back after the probe value
    // has overwritten it. No other bind or step may come between, as it would replace the saved
    // bytes.
    saveItem(field);
    detectDisplay(block);
}

void ScreenService::saveItem(const FieldEntry& field) {
    // The length must stay within both the item and the 80 bytes of saveArea_.
    savedLength_ = field.comparedLength();
    std::copy_n(field.item.begin(), savedLength_, saveArea_.begin());
}

bool ScreenService::sameAsSaved(const FieldEntry& field) const {
    const std::size_t length = field.comparedLength();
    // A different length counts as a change and also keeps the comparison within the bytes saved.
    return length == savedLength_ &&
           std::equal(field.item.begin(), field.item.begin() + length, saveArea_.begin());
}

// Writes characters only, so the colours already on the screen stay. Numeric text is padded to the
// full display length, which wipes digits left from a longer value; text cells beyond the item's
// end become blanks.
void ScreenService::paintField(const FieldEntry& field) {
    auto& display = platform_.display;
    if (field.isNumeric()) {
        bool overflow = false;
        const std::string text =
            numeric::fieldText(numeric::read(field.item, field.itemLength, field.storageClass),
                               field.decimals, field.editStyle, field.displayLength, overflow);
        if (overflow) beep();
        for (std::size_t p = 0; p < text.size(); ++p) {
            const int column = field.column + static_cast<int>(p);
            if (validCell(field.row, column))
                display.character(field.row, column) = static_cast<std::uint8_t>(text[p]);
        }
        return;
    }
    for (int p = 1; p <= field.displayLength; ++p) {
        const int column = field.column + p - 1;
        if (!validCell(field.row, column)) break;
        const auto at = static_cast<std::size_t>(p - 1);
        display.character(field.row, column) = at < field.item.size() ? field.item[at] : ' ';
    }
}

void ScreenService::refreshPass(ControlBlock& block) {
    for (auto& field : block.fields) {
        if (field.kind == kOutput || field.kind == kInput || field.kind == kOutputOnce)
            paintField(field);
        // Later passes then skip the field, so its item is painted a single time.
        if (field.kind == kOutputOnce) field.kind = kOutputDone;
    }
}

int ScreenService::VIDEOIO(ControlBlock& block) {
    FieldEntry& field = block.currentField();
    // Stands in for the cursor position when no editing takes place.
    int endRow = field.row, endColumn = field.column;
    int result = 0;
    if (field.kind != kInactive) {
        detectDisplay(block);
        refreshPass(block);
        // Must come before editField, or the comparison below would have nothing older to compare
        // with. A field that takes no input therefore gives 1, while an inactive one keeps the
        // initial 0.
        saveItem(field);
        if (field.isInput()) editField(block, field, endRow, endColumn);
        result = sameAsSaved(field) ? 1 : 0;
    }
    block.next =
        nextField(block, block.current, field.endingKey, field.selection, endRow, endColumn);
    if (blackAndWhite_) {
        block.normalAttribute = 0x0F;
        blackAndWhitePass();
    }
    return result;
}

void ScreenService::VIDEOPUT(const ScreenImage& map) {
    auto& display = platform_.display;
    lastBorderByte_ = map.border;
    // The byte is the colour plus 1, so 1 sets colour 0.
    if (map.border >= 1 && map.border <= 32) display.setBorder(map.border - 1);
    if (!blackAndWhite_)
        for (int reg = 0; reg < 16; ++reg) display.setPalette(reg, map.palette[reg]);
    std::memcpy(display.memory().data(), map.cells.data(), map.cells.size());
    // A map painted over the screen puts any marker's saved cells out of date.
    markerShown_ = false;
    // Has to follow the copy, which brings in the map's own attributes. The flag is false until
    // detectDisplay has run, so a map painted before the first bind or step keeps its colours.
    if (blackAndWhite_) blackAndWhitePass();
}

void ScreenService::VIDEOCLR() {
    auto& display = platform_.display;
    display.setBorder(0);
    platform_.commands.run("CLS");
    for (int reg = 0; reg < 16; ++reg)
        display.setPalette(reg, platform::Display::kDefaultPalette[reg]);
    display.setCursorShape(platform::CursorShape::kNormal);
    // The cleared screen no longer holds the marker, and restoring the cells under it would bring
    // back old characters.
    markerShown_ = false;
}

void ScreenService::blackAndWhitePass() {
    auto& memory = platform_.display.memory();
    // Attributes are the odd bytes, each after its character; 0x0F is bright white on black.
    for (std::size_t at = 1; at < memory.size(); at += 2) memory[at] = 0x0F;
}

void ScreenService::WHAT_TYPE_NBR(ControlBlock& block, std::span<std::uint8_t> item) {
    FieldEntry& field = block.currentField();
    // The first byte is enough to tell digits and packed ones apart, as none of the binary probes
    // starts with '1' or 0x11 in either order.
    const std::uint8_t first = item.empty() ? 0 : item[0];
    if (first == '1') {
        field.storageClass = kDisplayDigits;
    } else if (first == 0x11) {
        field.storageClass = kPacked;
    } else {
        const int length = field.itemLength;
        const auto probe = std::find_if(kProbes.begin(), kProbes.end(),
                                        [length](const Probe& p) { return p.length == length; });
        // Binary items can only be 2, 4 or 8 bytes long here.
        if (probe == kProbes.end())
            stop("IT MUST BE BINARY, BUT FLD LEN = " + std::to_string(length), 1);
        const auto n = static_cast<std::size_t>(length);
        // If the item is too short or matches neither order, the field keeps the storage class it
        // had.
        if (item.size() >= n) {
            if (std::equal(item.begin(), item.begin() + length, probe->lowFirst.begin()))
                field.storageClass = kBinaryLowFirst;
            else if (std::equal(item.begin(), item.begin() + length,
                                std::make_reverse_iterator(probe->lowFirst.begin() + length)))
                field.storageClass = kBinaryHighFirst;
        }
    }
    // Puts back what BINDFLD saved, replacing the probe value.
    std::copy_n(saveArea_.begin(), std::min(savedLength_, item.size()), item.begin());
}

}  // namespace screen
