// Runs a program in an 80 x 25 pseudo-terminal with no key for a while and reports the CPU time
// it used and the bytes it wrote to the terminal per second, leaving out its first second (the
// first full frame).
//
//   pty_idle [--seconds N] [--dir D] -- program [arguments...]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// User and system CPU seconds of a running process, from /proc.
double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(line.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;  // state ... cmajflt
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 30;
    std::string dir = ".";
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--seconds" && first + 1 < argc) seconds = std::atof(argv[++first]);
        else if (arg == "--dir" && first + 1 < argc) dir = argv[++first];
        else if (arg == "--") { ++first; break; }
        else break;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: pty_idle [--seconds N] [--dir D] -- program [args]\n");
        return 2;
    }
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) return 1;
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        execvp(argv[first], argv + first);
        _exit(127);
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto settled = start + std::chrono::seconds(1);
    const auto end = settled + std::chrono::duration<double>(seconds);
    long long firstSecondBytes = 0, idleBytes = 0;
    double cpuAtSettle = -1;
    char buffer[4096];
    while (Clock::now() < end) {
        if (cpuAtSettle < 0 && Clock::now() >= settled) cpuAtSettle = cpuSeconds(child);
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 50) > 0) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            (Clock::now() < settled ? firstSecondBytes : idleBytes) += n;
        }
    }
    const double cpu = cpuSeconds(child) - (cpuAtSettle < 0 ? 0 : cpuAtSettle);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    std::printf("first second: %lld bytes\n", firstSecondBytes);
    std::printf("idle %.0f s: CPU %.3f s (%.4f%% of one core), %lld bytes (%.1f bytes/s)\n", seconds,
                cpu, 100.0 * cpu / seconds, idleBytes, static_cast<double>(idleBytes) / seconds);
    return 0;
}
