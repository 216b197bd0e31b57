/*
 * Fills one entry of the control block around a BINDFLD call and hands the entry back, so a caller
 * can go on setting it.
 */
#include "screen/bind_field.h"

namespace screen {

FieldEntry& bindField(ScreenService& service, ControlBlock& block, int number, FieldPlace place,
                      std::span<std::uint8_t> item, std::span<const std::uint8_t> help,
                      std::span<const std::uint8_t> picture, char kind, EditAttributes attributes) {
    FieldEntry& field = block.field(number);
    field.row = place.row;
    field.column = place.column;
    field.displayLength = place.cells;
    // A negative length stands for the item's whole size; an explicit 0 stays 0.
    field.itemLength = place.itemLength >= 0 ? place.itemLength : static_cast<int>(item.size());
    block.current = number;
    service.BINDFLD(block, item, help, picture);
    field.kind = kind;
    // Read after BINDFLD, because until the service sets displayKind it is 0 and would pick the
    // monochrome attribute.
    field.editAttribute = block.displayKind == 'C' ? attributes.colour : attributes.monochrome;
    return field;
}

}  // namespace screen
