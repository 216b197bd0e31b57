// KEYFEED's screen dumps (C:\<NAME>.DMP) read on the host, as golden images of the screen tests:
// 4,000 bytes of text page (character, attribute), the 16 palette registers and the border as
// INT 10h AX=1009h reads them, the cursor's CX (shape) and DX (position) as INT 10h AH=03h gives
// them, low byte first, and the BIOS video mode: 4,022 bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/headless.h"

namespace dosdump {

constexpr std::size_t kDumpSize = 4022;

// Cells left out of a comparison (a clock's), rows and columns counted from 1.
struct Mask {
    int firstRow, lastRow, firstColumn, lastColumn;
};

// "r1-r2,c1-c2", or one row or column alone ("1,63-80").
std::optional<Mask> parseMask(std::string_view text);

// The cursor's shape from its start and end lines: hidden when bit 5 of the start is set, a
// block when it starts at line 0, the normal underline otherwise.
platform::CursorShape cursorShapeOf(std::uint16_t cx);

// Fills the display from a dump; false (and why) for one that is not a dump of a text screen.
bool loadDump(const std::vector<std::uint8_t>& bytes, platform::HeadlessDisplay& display,
              std::string& error);

// The image with the masked cells' characters as '?' and their attributes as "??".
std::string maskImage(const std::string& image, const std::vector<Mask>& masks);

}  // namespace dosdump
