// TLV.COM as the installer writes it: the build's program with a notice that names the host
// command opening the installation's folder.
#include "install/tlv_com.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dos/tlv_com_layout.h"

namespace install {
namespace {

// The notice text in a TLV.COM: from after the marker up to its NUL.
std::string noticeOf(const std::vector<std::uint8_t>& program) {
    const std::string bytes(program.begin(), program.end());
    const auto at = bytes.find(std::string_view(tlvcom::kMarker, tlvcom::kMarkerSize));
    if (at == std::string::npos) return "(no marker)";
    const std::string text = bytes.substr(at + tlvcom::kMarkerSize, tlvcom::kTextCapacity);
    return text.substr(0, text.find('\0'));
}

TEST(TlvCom, TheHostCommandQuotedAsAShellNeeds) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ann/dos/c/TARNWELL", "tlv --home /home/ann/dos/c/TARNWELL"},
        {"/home/ann/my dos/TARNWELL", "tlv --home '/home/ann/my dos/TARNWELL'"},
        {"/srv/it's/$HOME;rm", "tlv --home '/srv/it'\\''s/$HOME;rm'"},
    };
    for (const auto& [folder, command] : cases) EXPECT_EQ(hostCommand(folder), command);
}

TEST(TlvCom, TheNoticeNamesTheFolderInPlainAscii) {
    const auto image = tlvComImage();
    ASSERT_FALSE(image.empty());
    const auto program = tlvComFor("/home/zoë/dos/TARNWELL");
    ASSERT_EQ(program.size(), image.size());
    EXPECT_EQ(noticeOf(program),
              "TLV runs on the Linux computer that holds this drive, not in DOS.\r\n"
              "There, type: tlv --home '/home/zo?" "?/dos/TARNWELL'\r\n");
    // Only the notice differs from the program the build made.
    const std::string marker(tlvcom::kMarker, tlvcom::kMarkerSize);
    const auto at = static_cast<std::size_t>(
        std::search(program.begin(), program.end(), marker.begin(), marker.end()) -
        program.begin() + tlvcom::kMarkerSize);
    for (std::size_t i = 0; i < program.size(); ++i) {
        if (i < at || i >= at + tlvcom::kTextCapacity) {
            ASSERT_EQ(program[i], image[i]) << i;
        }
    }
}

TEST(TlvCom, ALongFolderIsCutInsideTheNotice) {
    const std::string folder = "/" + std::string(600, 'x');
    const std::string notice = noticeOf(tlvComFor(folder));
    EXPECT_LT(notice.size(), tlvcom::kTextCapacity);
    EXPECT_TRUE(notice.ends_with("...\r\n")) << notice;
}

}  // namespace
}  // namespace install
