// Binding one field in the order every screen follows: its place, BINDFLD, then its kind and
// its edit attribute, chosen by the display kind BINDFLD found.
#pragma once

#include <cstdint>
#include <span>

#include "screen/control_block.h"
#include "screen/service.h"

namespace screen {

struct FieldPlace {
    int row, column, cells;
    int itemLength = -1;  // the item's size when not given
};

struct EditAttributes {
    std::uint8_t colour = 0x0E, monochrome = 0x70;
};

FieldEntry& bindField(ScreenService& service, ControlBlock& block, int number, FieldPlace place,
                      std::span<std::uint8_t> item, std::span<const std::uint8_t> help,
                      std::span<const std::uint8_t> picture, char kind = kInput,
                      EditAttributes attributes = {});

}  // namespace screen
