// dos_dump_screen: a KEYFEED screen dump as a golden screen image, or compared with one.
//   dos_dump_screen <dump> [--mask r1-r2,c1-c2]...                  prints the image
//   dos_dump_screen <dump> [--mask r1-r2,c1-c2]... --compare <golden>
// The masked cells (a clock's) are left out on both sides. Ends with 0 when the images are
// the same, 1 when they differ (the first line that does is printed), 2 when it cannot tell.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "screen_dump.h"
#include "support/screen_image.h"

namespace {

int usage() {
    std::cerr << "usage: dos_dump_screen <dump> [--mask r1-r2,c1-c2]... [--compare <golden>]\n";
    return 2;
}

bool readAll(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dumpPath, goldenPath;
    std::vector<dosdump::Mask> masks;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--mask" || arg == "--compare") && i + 1 == argc) return usage();
        if (arg == "--mask") {
            const auto mask = dosdump::parseMask(argv[++i]);
            if (!mask) {
                std::cerr << "dos_dump_screen: not a rectangle of the screen: " << argv[i] << "\n";
                return 2;
            }
            masks.push_back(*mask);
        } else if (arg == "--compare") {
            goldenPath = argv[++i];
        } else if (dumpPath.empty()) {
            dumpPath = arg;
        } else {
            return usage();
        }
    }
    if (dumpPath.empty()) return usage();
    std::string bytes, error;
    if (!readAll(dumpPath, bytes)) {
        std::cerr << "dos_dump_screen: cannot read " << dumpPath << "\n";
        return 2;
    }
    platform::HeadlessDisplay display;
    if (!dosdump::loadDump(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), display, error)) {
        std::cerr << "dos_dump_screen: " << dumpPath << ": " << error << "\n";
        return 2;
    }
    const std::string image = dosdump::maskImage(testing_support::screenImage(display), masks);
    if (goldenPath.empty()) {
        std::cout << image;
        return 0;
    }
    std::string golden;
    if (!readAll(goldenPath, golden)) {
        std::cerr << "dos_dump_screen: cannot read " << goldenPath << "\n";
        return 2;
    }
    golden = dosdump::maskImage(golden, masks);
    if (golden == image) return 0;
    std::cerr << dumpPath << " and " << goldenPath << ": "
              << testing_support::firstDifference(golden, image) << "\n";
    return 1;
}
