// TLV.COM: what DOS runs for the command TLV in an installation directory. The program tlv is
// a Linux program; its copy tlv.exe in the directory would be taken by DOS for a DOS program
// and take DOS down. DOS runs a .COM before an .EXE of the same name, so TLVMENU.BAT's last
// line finds this instead: it prints the notice that tlv wrote into it when it installed
// (where tlv runs, and the host command that opens this folder) and ends with status 1.
#include <stdint.h>

#include "dos/tlv_com_layout.h"

namespace {

struct Notice {
    char marker[tlvcom::kMarkerSize];
    char text[tlvcom::kTextCapacity];
};

}  // namespace

// In .data, at a place tlv finds by its marker. Declared with outside linkage, so that the
// compiler never takes the text for the constant it was built with.
extern "C" Notice tlv_notice;
Notice tlv_notice = {
    "TLV.COM NOTICE:", "TLV runs on the Linux computer that holds this drive, not in DOS.\r\n"};

extern "C" int dos_main() {
    uint16_t length = 0;
    while (length < tlvcom::kTextCapacity && tlv_notice.text[length] != '\0') ++length;
    uint16_t ax = 0x4000;
    asm volatile("int $0x21"
                 : "+a"(ax)
                 : "b"(uint16_t{1}), "c"(length), "d"(tlv_notice.text)
                 : "memory", "cc");
    return 1;
}
