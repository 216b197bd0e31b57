// The notice area of TLV.COM, which tlv fills in when it installs: a marker that tlv finds in
// the program's image, then the text the program prints. Freestanding: constants only.
#pragma once

namespace tlvcom {

// 16 bytes, the NUL included.
constexpr char kMarker[] = "TLV.COM NOTICE:";
constexpr unsigned kMarkerSize = sizeof kMarker;
static_assert(kMarkerSize == 16);
// The text after the marker, NUL-ended: lines ended by CR LF.
constexpr unsigned kTextCapacity = 400;

}  // namespace tlvcom
