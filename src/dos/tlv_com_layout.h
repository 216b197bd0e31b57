// TLV.COM, the notice that installers before TLV.EXE wrote beside TLVMENU.BAT (DOS runs a
// .COM before an .EXE of the same name): a marker, then the text it printed, that tlv was a
// Linux program. The installer knows such a file by its marker and deletes it, so that the
// command TLV starts TLV.EXE. Freestanding: constants only.
#pragma once

namespace tlvcom {

// 16 bytes, the NUL included.
constexpr char kMarker[] = "TLV.COM NOTICE:";
constexpr unsigned kMarkerSize = sizeof kMarker;
static_assert(kMarkerSize == 16);

}  // namespace tlvcom
