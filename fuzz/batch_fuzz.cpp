// The batch file editor on random file contents: either the file is refused and untouched, or
// the backup equals the old file and the new file is the old first line, CR LF, the inserted
// lines and the rest of the old file.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_folder.h"
#include "install/tz_batins.h"
#include "install/tz_instl2.h"
#include "platform/posix/posix_files.h"

namespace {

std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

const std::filesystem::path& folder() {
    static const fuzzing::FuzzFolder made("tlv-fuzz-batch");
    return made.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& dir = folder();
    std::filesystem::remove(dir / "autoexec.bat");
    std::filesystem::remove(dir / "autoexec.DAY");
    const std::vector<std::uint8_t> old(data, data + size);
    {
        std::ofstream out(dir / "autoexec.bat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::DriveMap drives;
    drives.map('C', dir);
    platform::PosixFiles files(drives, dir);
    install::BatchRecord record;
    std::fill(record.bytes.begin(), record.bytes.end(), ' ');
    const std::string name = "c:\\autoexec.bat";
    std::copy(name.begin(), name.end(), record.name().begin());
    install::TzInstl2::buildLines("C:\\TARNWELL\\zone-fix.com", record);

    const int code = install::TZBATINS(files, record);
    const auto now = readAll(dir / "autoexec.bat");
    if (code != 0) {
        if (now != old || std::filesystem::exists(dir / "autoexec.DAY")) std::abort();
        return 0;
    }
    if (readAll(dir / "autoexec.DAY") != old) std::abort();
    // The first line ends at the first CR LF, else the first LF, else at the end.
    std::size_t length = old.size(), ending = 0;
    for (std::size_t i = 0; i + 1 < old.size(); ++i)
        if (old[i] == '\r' && old[i + 1] == '\n') {
            length = i, ending = 2;
            break;
        }
    if (ending == 0)
        for (std::size_t i = 0; i < old.size(); ++i)
            if (old[i] == '\n') {
                length = i, ending = 1;
                break;
            }
    if (now.size() < length + 2 ||
        !std::equal(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(length), now.begin()))
        std::abort();
    const std::size_t rest = old.size() - length - ending;
    if (!std::equal(old.end() - static_cast<std::ptrdiff_t>(rest), old.end(),
                    now.end() - static_cast<std::ptrdiff_t>(rest)))
        std::abort();
    const std::string inserted = "\r\nset tz=Standard\r\n";
    if (!std::equal(inserted.begin(), inserted.end(),
                    now.begin() + static_cast<std::ptrdiff_t>(length)))
        std::abort();
    return 0;
}
