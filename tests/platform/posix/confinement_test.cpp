// Saves, backups, directories and copies stay in their drive while another process swaps a
// folder of the drive with a link out of it, again and again (renameat2 RENAME_EXCHANGE): the
// path is checked once and never resolved a second time, so nothing is ever made outside.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "install/tz_batins.h"
#include "install/tz_instl2.h"
#include "platform/posix/posix_files.h"
#include "rules/city_file.h"
#include "rules/rules_file.h"
#include "support/temp_home.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(Confinement, AFolderSwappedWithALinkOutDuringSavesGetsNothingOutside) {
    testing_support::TempDrive drive, outside;
    drive.write("HOME/localdst.db", std::string(rules::RulesRecord::kSize, ' '));
    drive.write("HOME/cityzone.db", std::vector<std::uint8_t>(rules::kCityFileSize, 0));
    drive.write("HOME/autoexec.bat", std::string("@ECHO OFF\r\n"));
    drive.write("HOME/zone-fix.com", std::string("ZONE-FIX"));
    // HOME.alt leads out of the drive; exchanged with HOME, "HOME" is that link for a moment.
    fs::create_symlink(outside.root(), drive.path("HOME.alt"));
    const std::string home = drive.path("HOME").string(),
                      alternate = drive.path("HOME.alt").string();

    std::atomic<bool> done{false};
    std::atomic<long> exchanges{0};
    std::thread swapper([&] {
        while (!done)
            if (::syscall(SYS_renameat2, AT_FDCWD, home.c_str(), AT_FDCWD, alternate.c_str(),
                          RENAME_EXCHANGE) == 0)
                ++exchanges;
    });
    PosixFiles files(drive.drives(), drive.root());
    rules::RulesRecord record = rules::RulesRecord::initial();
    rules::CityTable cities;
    install::BatchRecord batch;
    std::fill(batch.bytes.begin(), batch.bytes.end(), ' ');
    const std::string_view name = "C:\\HOME\\autoexec.bat";
    std::copy(name.begin(), name.end(), batch.name().begin());
    install::TzInstl2::buildLines("C:\\TARNWELL\\zone-fix.com", batch);
    for (int round = 0; round < 300; ++round) {
        rules::writeRules(files, "C:\\HOME\\localdst.db", record);
        rules::writeCityFile(files, "C:\\HOME\\cityzone.db", cities);
        files.remove("C:\\HOME\\autoexec.DAY");
        install::TZBATINS(files, batch);
        files.makeDirectory("C:\\HOME\\TARNWELL");
        files.copy("C:\\HOME\\zone-fix.com", "C:\\HOME\\TARNWELL");
        files.remove("C:\\HOME\\TARNWELL\\zone-fix.com");
    }
    done = true;
    swapper.join();
    EXPECT_GT(exchanges.load(), 0) << "the folder was never swapped: the test proved nothing";
    std::vector<std::string> escaped;
    for (const auto& entry : fs::recursive_directory_iterator(outside.root()))
        escaped.push_back(entry.path().string());
    EXPECT_TRUE(escaped.empty()) << escaped.size() << " entries outside the drive, the first "
                                 << escaped.front();
    std::printf("%ld exchanges during the saves\n", exchanges.load());
}

}  // namespace
}  // namespace platform
