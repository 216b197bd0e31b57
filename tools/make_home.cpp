// Prepares a ready home directory: PREVIEW.BAT, the stand-in for DAYKEEP (a separate program
// of the product) and, when there is none yet, a minimal valid city file. ZONE-FIX, a DOS
// program built from this project's sources, is copied in by the build.
//
//   make_home <directory> [--city-file]
//
// The stand-in is a small DOS program of our own that says what it is.
#include <array>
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

// 21 slot words naming cities 1-21, then 250 records of 44 bytes without the last record's
// spare byte: 11,041 bytes. City 1 is UTC; the others are empty, with the usual rule.
std::vector<std::uint8_t> minimalCityFile() {
    std::vector<std::uint8_t> file(42 + 250 * 44, 0);
    for (int slot = 0; slot < 21; ++slot) file[2 * slot] = static_cast<std::uint8_t>(slot + 1);
    constexpr std::array<std::uint8_t, 10> kRule = {3, 5, 1, 2, 0, 10, 5, 1, 3, 0};
    for (int city = 0; city < 250; ++city) {
        const std::size_t at = 42 + 44 * static_cast<std::size_t>(city);
        for (int w = 0; w < 10; ++w) file[at + 2 * w] = kRule[static_cast<std::size_t>(w)];
        file[at + 22] = 'N';
        for (int c = 0; c < 20; ++c) file[at + 23 + c] = ' ';
    }
    const std::string utc = "UTC";
    for (std::size_t c = 0; c < utc.size(); ++c)
        file[42 + 23 + c] = static_cast<std::uint8_t>(utc[c]);
    file.pop_back();
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_home <directory> [--city-file]\n");
        return 2;
    }
    const std::string home = argv[1];
    const std::string note = " is a stand-in: the real program is a separate part of Tolvane.";
    bool ok = write(home + "/daykeep.com", comProgram("DAYKEEP" + note));
    // PREVIEW.BAT, run in the installation directory: the year's two changes of the rule and
    // what ZONE-FIX would do now, changing nothing.
    const std::string batch = "@ECHO OFF\r\nZONE-FIX /P\r\n";
    ok = ok && write(home + "/preview.bat", std::vector<std::uint8_t>(batch.begin(), batch.end()));
    // A city file already there holds the user's cities and is kept.
    if (argc > 2 && std::string(argv[2]) == "--city-file" && !std::ifstream(home + "/cityzone.db"))
        ok = ok && write(home + "/cityzone.db", minimalCityFile());
    if (!ok) {
        std::fprintf(stderr, "make_home: cannot write into %s\n", home.c_str());
        return 1;
    }
    return 0;
}
