// TLV.COM, written beside TLVMENU.BAT when the product is installed: in DOS the command TLV
// then says where tlv runs instead of starting the Linux program tlv.exe as a DOS program.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace install {

// The program as the build made it (its notice says only where tlv runs).
std::span<const std::uint8_t> tlvComImage();

// The shell command that opens a host folder in tlv: "tlv --home /home/ann/dos/TARNWELL",
// the folder quoted when a shell would take it apart.
std::string hostCommand(std::string_view hostFolder);

// TLV.COM for an installation in the given host folder: its notice names the host command.
// Characters outside printable ASCII show as '?'. Empty when the build has no TLV.COM.
std::vector<std::uint8_t> tlvComFor(std::string_view hostFolder);

}  // namespace install
