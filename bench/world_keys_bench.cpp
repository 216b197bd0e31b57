// 1,000 Page Up keys on the world clock's home hour, sent at once: the time until the screen is
// final (every key handled, the clock recomputed for 21 cities after each), on the headless
// platform so that only the program's own work is measured. The final screen is checked.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "calendar/day_number.h"
#include "clocks/tlv_world.h"
#include "platform/dos_keys.h"
#include "support/headless.h"

namespace {

void ThousandPageUps(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tlv-bench-world";
    std::filesystem::create_directories(folder);
    {
        std::ifstream built(TLV_BUILT_CITY_FILE, std::ios::binary);
        std::ofstream(folder / "cityzone.db", std::ios::binary) << built.rdbuf();
    }
    platform::DriveMap drives;
    drives.map('C', folder);
    rules::InstallPaths paths;
    paths.setPath(rules::PathSlot::kCityTable, "C:\\cityzone.db");
    for (auto _ : state) {
        state.PauseTiming();
        platform::Headless host(drives, folder);
        host.clock.set(1992, 1, 25, 10, 15, 0);
        screen::ScreenService service(host.platform);
        clocks::TlvWorld world(service);
        host.keyboard.byte(dos::kEnter).byte(dos::kEnter).byte(dos::kEnter);
        for (int i = 0; i < 1000; ++i) host.keyboard.key(dos::kPageUp);
        host.keyboard.byte(dos::kEscape);
        state.ResumeTiming();
        world.TLVWORLD(paths);
        state.PauseTiming();
        // 1,000 hours after 10:15:30 on 25 January 1992 is 02:15:30 on 7 March 1992.
        const auto shown = calendar::dateOf(world.moment(1));
        if (shown.date.month != 3 || shown.date.day != 7 || shown.time.hours != 2)
            state.SkipWithError("the final screen is wrong");
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(ThousandPageUps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
