#include "platform/dos/bios.h"
#include "platform/dos/dos_platform.h"

namespace platform {

void DosConsole::write(std::string_view text) {
    if (!display_.taken()) {
        writeThroughDos(text);
        return;
    }
    // BIOS teletype output of BEL beeps and moves nothing.
    video_.write(text, [] { bios::video(0x0E07); });
}

void writeThroughDos(std::string_view text) {
    const std::string copy(text);  // in the program's memory, which DOS reaches
    const dos32::FarAddress at = dos32::farAddress(copy.data());
    bios::Registers r;
    r.eax = 0x4000;
    r.ebx = 1;
    r.ecx = static_cast<std::uint32_t>(copy.size());
    r.ds = at.segment;
    r.edx = at.offset;
    dos32::interrupt(0x21, r);
}

std::optional<std::string> DosEnvironment::get(std::string_view name) const {
    // The environment's segment is the word at PSP:2Ch; its strings "NAME=value" end each
    // with a NUL, the list with an empty one.
    const std::uint32_t psp = dos32::pspSegment() * 16u;
    const std::uint16_t segment = *dos32::atLinear<volatile std::uint16_t>(psp + 0x2C);
    const char* block = dos32::atLinear<const char>(segment * 16u);
    constexpr std::size_t kLargest = 32768;
    for (std::size_t at = 0; at < kLargest && block[at] != '\0';) {
        std::size_t end = at;
        while (end < kLargest && block[end] != '\0') ++end;
        const std::string_view entry(block + at, end - at);
        if (entry.size() > name.size() && entry.substr(0, name.size()) == name &&
            entry[name.size()] == '=')
            return std::string(entry.substr(name.size() + 1));
        at = end + 1;
    }
    return std::nullopt;
}

}  // namespace platform
