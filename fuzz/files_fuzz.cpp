// The file readers behind every screen that reads a file: random bytes as the city file and
// the rules file, then the cities, world clock and rules screens walked with a fixed set of keys.
// No crash, no report from the sanitizers, and the program comes back to the menu and ends.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz_folder.h"
#include "platform/dos_keys.h"
#include "shell/program.h"
#include "support/headless.h"

namespace {

const std::filesystem::path& home() {
    static const fuzzing::FuzzFolder folder("tlv-fuzz-files");
    static const bool companions = [] {
        for (const char* name : {"zone-fix.com", "tlv.exe", "daykeep.com", "preview.bat"})
            std::ofstream(folder.path() / name) << "stand-in";
        return true;
    }();
    (void)companions;
    return folder.path();
}

void write(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first 536 bytes (or fewer) are the rules file, the rest the city file.
    const std::size_t rules = std::min<std::size_t>(size, 536);
    write(home() / "localdst.db", data, rules);
    write(home() / "cityzone.db", data + rules, size - rules);
    platform::DriveMap drives;
    drives.map('C', home());
    platform::Headless host(drives, home());
    host.clock.set(2026, 12, 20, 10, 15, 0);
    auto& k = host.keyboard;
    k.type("7")
        .key(dos::kPageUp)
        .type("a+-")
        .byte(dos::kEnter)
        .byte(' ')
        .byte(dos::kEnter)
        .type("9");
    k.byte(dos::kEnter).key(dos::kPageDown).byte(dos::kEscape);
    k.type("6").key(dos::kPageDown).type("m").byte(dos::kEnter).key(dos::kPageUp).byte(dos::kEnter);
    k.byte(dos::kEnter).key(dos::kPageDown).byte(dos::kEnter).type("p").byte(dos::kEscape);
    k.type("5")
        .key(dos::kPageUp)
        .byte(dos::kEnter)
        .key(dos::kPageDown)
        .type("+-")
        .byte(dos::kEscape);
    k.type("x");
    shell::Program program(host.platform);
    if (program.TLV("") != 0 || !k.empty()) std::abort();
    return 0;
}
