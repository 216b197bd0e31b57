/*
 * Puts an installation's own notice into a copy of the prebuilt TLV.COM: it finds the marker in
 * the image, then overwrites the text area behind it with the shell command for the host folder.
 */
#include "install/tlv_com.h"

#include <algorithm>

#include "dos/tlv_com_layout.h"

namespace install {
namespace {

bool plainForShell(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("/._-+,:@%").find(c) != std::string_view::npos;
}

}  // namespace

std::string hostCommand(std::string_view hostFolder) {
    std::string folder(hostFolder);
    if (!std::all_of(folder.begin(), folder.end(), plainForShell)) {
        std::string quoted = "'";
        // A single quote cannot stand inside single quotes, so each one closes them, adds an
        // escaped quote and reopens them: it's becomes 'it'\''s'.
        for (char c : folder) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        folder = quoted + "'";
    }
    return "tlv --home " + folder;
}

std::vector<std::uint8_t> tlvComFor(std::string_view hostFolder) {
    const auto image = tlvComImage();
    const std::string_view marker(tlvcom::kMarker, tlvcom::kMarkerSize);
    const auto at = std::search(image.begin(), image.end(), marker.begin(), marker.end());
    if (at == image.end()) return {};
    std::vector<std::uint8_t> program(image.begin(), image.end());
    std::string text = "TLV runs on the Linux computer that holds this drive, not in DOS.\r\n"
                       "There, type: " +
                       hostCommand(hostFolder);
    for (char& c : text)
        if (static_cast<unsigned char>(c) >= 0x7F || (c < 0x20 && c != '\r' && c != '\n')) c = '?';
    // Cutting to capacity - 6 and adding three dots gives capacity - 3; the CR LF then makes
    // capacity - 1, so at least one zero byte still follows the text.
    if (text.size() > tlvcom::kTextCapacity - 3) text.resize(tlvcom::kTextCapacity - 6), text += "...";
    text += "\r\n";
    const auto textAt = program.begin() + (at - image.begin()) + tlvcom::kMarkerSize;
    std::fill_n(textAt, tlvcom::kTextCapacity, 0);
    std::copy(text.begin(), text.end(), textAt);
    return program;
}

}  // namespace install
