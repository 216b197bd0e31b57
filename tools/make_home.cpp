// Prepares a ready home directory: PREVIEW.BAT and the stand-in for DAYKEEP (a separate program
// of the product). ZONE-FIX, a DOS program built from this project's sources, and the city file
// are copied in by the build.
//
//   make_home <directory>
//
// The stand-in is a small DOS program of our own that says what it is.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A COM program: print the message with DOS function 9, end with exit status 0.
std::vector<std::uint8_t> comProgram(const std::string& message) {
    std::vector<std::uint8_t> code = {0xBA, 0x0C, 0x01,  // mov dx, 010Ch (the message)
                                      0xB4, 0x09,        // mov ah, 9
                                      0xCD, 0x21,        // int 21h
                                      0xB8, 0x00, 0x4C,  // mov ax, 4C00h
                                      0xCD, 0x21};       // int 21h
    for (char c : message + "\r\n$") code.push_back(static_cast<std::uint8_t>(c));
    return code;
}

bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_home <directory>\n");
        return 2;
    }
    const std::string home = argv[1];
    const std::string note = " is a stand-in: the real program is a separate part of Tolvane.";
    bool ok = write(home + "/daykeep.com", comProgram("DAYKEEP" + note));
    // PREVIEW.BAT: the year's two changes of the rule and what ZONE-FIX would do now,
    // changing nothing. The installer writes one that names its ZONE-FIX in full; this one
    // runs in ZONE-FIX's own folder and says so elsewhere, rather than DOS's "Bad command".
    const std::string batch =
        "@ECHO OFF\r\n"
        "IF EXIST ZONE-FIX.COM ZONE-FIX /P\r\n"
        "IF NOT EXIST ZONE-FIX.COM ECHO Run PREVIEW in the folder that "
        "holds ZONE-FIX.COM.\r\n";
    ok = ok && write(home + "/preview.bat", std::vector<std::uint8_t>(batch.begin(), batch.end()));
    if (!ok) {
        std::fprintf(stderr, "make_home: cannot write into %s\n", home.c_str());
        return 1;
    }
    return 0;
}
