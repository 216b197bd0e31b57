// One UTC instant converted for 21 cities: the program's rule arithmetic against glibc's
// localtime_r under the same rules given as POSIX TZ strings. The ratio is printed as a counter.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "calendar/daylight_saving.h"

namespace {

// Times the same UTC-to-local conversion done two ways and prints how many times longer glibc
// takes. Each row of kCities holds one rule twice, as numbers for the program and as a TZ string
// for glibc, so the comparison holds only while both forms agree. ProgramArithmetic turns the rows
// into records before its timed loop, while GlibcLocaltime reads the strings inside it.
// RatioReporter keeps the CPU times as runs are reported and divides them at the end.
struct Rule {
    // Start, then end of daylight time, five words each: month, week, weekday, hour, minute.
    // Weekdays count from 1 here but from 0 in the TZ string, so {3, 5, 6, 24, 0} matches
    // M3.5.5/24.
    std::array<std::int16_t, 10> words;
    // Hundredths of an hour, positive to the east; the TZ string is positive to the west. 950
    // matches ACST-9:30 and -350 matches NST3:30.
    std::int16_t offset;
    const char* tz;
};

// 21 cities with the rules they keep; the same rule written both ways.
const std::vector<Rule> kCities = {
    {{3, 2, 1, 2, 0, 11, 1, 1, 2, 0}, -500, "EST5EDT,M3.2.0/2,M11.1.0/2"},
    {{3, 2, 1, 2, 0, 11, 1, 1, 2, 0}, -600, "CST6CDT,M3.2.0/2,M11.1.0/2"},
    {{3, 2, 1, 2, 0, 11, 1, 1, 2, 0}, -700, "MST7MDT,M3.2.0/2,M11.1.0/2"},
    {{3, 2, 1, 2, 0, 11, 1, 1, 2, 0}, -800, "PST8PDT,M3.2.0/2,M11.1.0/2"},
    {{3, 5, 1, 1, 0, 10, 5, 1, 2, 0}, 0, "GMT0BST,M3.5.0/1,M10.5.0/2"},
    {{3, 5, 1, 2, 0, 10, 5, 1, 3, 0}, 100, "CET-1CEST,M3.5.0/2,M10.5.0/3"},
    {{3, 5, 1, 3, 0, 10, 5, 1, 4, 0}, 200, "EET-2EEST,M3.5.0/3,M10.5.0/4"},
    {{10, 1, 1, 2, 0, 4, 1, 1, 3, 0}, 1000, "AEST-10AEDT,M10.1.0/2,M4.1.0/3"},
    {{10, 1, 1, 2, 0, 4, 1, 1, 3, 0}, 950, "ACST-9:30ACDT,M10.1.0/2,M4.1.0/3"},
    {{9, 5, 1, 2, 0, 4, 1, 1, 3, 0}, 1200, "NZST-12NZDT,M9.5.0/2,M4.1.0/3"},
    {{9, 1, 1, 0, 0, 4, 1, 1, 0, 0}, -400, "XST4XDT,M9.1.0/0,M4.1.0/0"},
    {{3, 2, 1, 2, 0, 11, 1, 1, 2, 0}, -350, "NST3:30NDT,M3.2.0/2,M11.1.0/2"},
    {{3, 2, 1, 2, 0, 11, 1, 1, 2, 0}, -900, "AKST9AKDT,M3.2.0/2,M11.1.0/2"},
    {{3, 5, 1, 2, 0, 10, 5, 1, 3, 0}, 100, "CET-1CEST,M3.5.0/2,M10.5.0/3"},
    {{3, 5, 1, 2, 0, 10, 5, 1, 3, 0}, 100, "CET-1CEST,M3.5.0/2,M10.5.0/3"},
    {{3, 5, 6, 24, 0, 10, 5, 6, 1, 0}, 200, "EET-2EEST,M3.5.5/24,M10.5.5/1"},
    {{3, 5, 6, 2, 0, 10, 5, 1, 2, 0}, 200, "IST-2IDT,M3.5.5/2,M10.5.0/2"},
    {{3, 2, 1, 2, 0, 11, 1, 1, 2, 0}, -1000, "HST10HDT,M3.2.0/2,M11.1.0/2"},
    {{3, 5, 1, 0, 0, 10, 5, 1, 1, 0}, -100, "AZOT1AZOST,M3.5.0/0,M10.5.0/1"},
    {{4, 1, 1, 2, 0, 10, 5, 1, 2, 0}, 550, "IST-5:30IDT,M4.1.0/2,M10.5.0/2"},
    {{10, 1, 1, 2, 0, 4, 1, 1, 3, 0}, 1000, "AEST-10AEDT,M10.1.0/2,M4.1.0/3"},
};

std::vector<calendar::CityClock> records() {
    std::vector<calendar::CityClock> out;
    for (const auto& rule : kCities) {
        calendar::CityClock c;
        for (int i = 0; i < 10; ++i) c.setRule(i, rule.words[static_cast<std::size_t>(i)]);
        c.setOffset(rule.offset);
        c.setObserve('Y');
        out.push_back(c);
    }
    return out;
}

void ProgramArithmetic(benchmark::State& state) {
    const auto cities = records();
    // In December the rows that start in September or October and end in April are in daylight
    // time and the others are not, so both outcomes are timed.
    const calendar::DayNumber utc = calendar::dayNumberOf(2026, 12, 20, 1, 30);
    for (auto _ : state) {
        for (const auto& city : cities) {
            calendar::DayNumber local = 0;
            benchmark::DoNotOptimize(calendar::TZENDDST(city, utc, local));
            benchmark::DoNotOptimize(local);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cities.size()));
}
BENCHMARK(ProgramArithmetic);

void GlibcLocaltime(benchmark::State& state) {
    const time_t when = 1797730200;  // 2026-12-20 01:30 UTC
    for (auto _ : state) {
        for (const auto& city : kCities) {
            // The 1 overwrites the previous city's zone. tzset() then applies it, since POSIX does
            // not require localtime_r to do so; both calls count in the measured time.
            setenv("TZ", city.tz, 1);
            tzset();
            tm local{};
            benchmark::DoNotOptimize(localtime_r(&when, &local));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCities.size()));
}
BENCHMARK(GlibcLocaltime);

// The console report, then the ratio of the two times.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // A benchmark left out by a filter reads as 0 here, and without the program's time no
        // ratio is printed. With 500 ns against 10,000 ns the line shows 20.00.
        const double ours = times_["ProgramArithmetic"], theirs = times_["GlibcLocaltime"];
        if (ours > 0) std::printf("glibc / program time ratio: %.2f\n", theirs / ours);
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
