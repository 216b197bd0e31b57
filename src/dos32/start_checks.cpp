#include "dos32/start_checks.h"

namespace dos32 {

// In the start's own section, where its 16-bit code (which reaches only the image's first
// 64 KB) can print them.
#define START_TEXT __attribute__((section(".data16")))
extern "C" {
START_TEXT const char dos32_message_needs_386[] = "TLV needs a 386 or later.\r\n$";
START_TEXT const char dos32_message_virtual_8086[] =
    "TLV cannot run in virtual-8086 mode (EMM386, a Windows DOS box): start DOS without it.\r\n$";
START_TEXT const char dos32_message_old_dos[] = "TLV needs DOS 3.3 or later.\r\n$";
START_TEXT const char dos32_message_no_memory[] = "Not enough memory to run TLV.\r\n$";
}
#undef START_TEXT

StartVerdict checkStart(const StartFacts& facts) {
    if (!facts.cpu386) return {dos32_message_needs_386, 1};
    if (facts.virtual8086) return {dos32_message_virtual_8086, 1};
    if (facts.dosMajor < 3 || (facts.dosMajor == 3 && facts.dosMinor < 30))
        return {dos32_message_old_dos, 1};
    if (facts.paragraphsFree < facts.paragraphsNeeded)
        return {dos32_message_no_memory, kStatusNoMemory};
    return {};
}

}  // namespace dos32
