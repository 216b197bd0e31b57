// Runs a program in an 80 x 25 pseudo-terminal and measures it from the outside:
//   --ready TEXT     the time until the output first holds TEXT (a complete first frame)
//   --send-first K   bytes to type once it is ready, not timed (C escapes: \e \r \n)
//   --send KEYS      bytes to type then, --repeat N times, timed until the output is quiet
//   --seconds N      how long to watch it idle afterwards: CPU time and bytes per second
// It prints key=value lines: ready_ms, keys_ms (from sending until the output went quiet for
// 50 ms), idle_cpu_percent, idle_bytes_per_second, peak_kib.
//
//   pty_probe [options] -- program [arguments...]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// CPU time of a running process: the scheduler's own count in nanoseconds where the kernel
// keeps it, else the clock ticks of /proc/<pid>/stat.
double cpuSeconds(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    long long ns = -1;
    if (schedstat >> ns && ns >= 0) return static_cast<double>(ns) / 1e9;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(line.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long peakKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        out += c == 'e' ? '\x1b' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    }
    return out;
}

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 0;
    std::string dir = ".", ready, send, sendFirst;
    int repeat = 1, first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (first + 1 >= argc) break;
        if (arg == "--seconds")
            seconds = std::atof(argv[++first]);
        else if (arg == "--dir")
            dir = argv[++first];
        else if (arg == "--ready")
            ready = argv[++first];
        else if (arg == "--send")
            send = unescape(argv[++first]);
        else if (arg == "--send-first")
            sendFirst = unescape(argv[++first]);
        else if (arg == "--repeat")
            repeat = std::atoi(argv[++first]);
        else
            break;
    }
    if (first >= argc) {
        std::fprintf(stderr,
                     "usage: pty_probe [--ready TEXT] [--send KEYS [--repeat N]] [--seconds N] "
                     "[--dir D] -- program\n");
        return 2;
    }
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const auto start = Clock::now();
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) return 1;
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        setenv("TERM", "xterm-256color", 1);
        execvp(argv[first], argv + first);
        _exit(127);
    }
    std::string output;
    char buffer[65536];
    Clock::time_point lastOutput = start;
    // Reads for a while; true when anything came.
    auto readFor = [&](double ms, long long* counted) {
        const auto until = Clock::now() + std::chrono::duration<double, std::milli>(ms);
        bool any = false;
        do {
            pollfd fd{master, POLLIN, 0};
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (poll(&fd, 1, static_cast<int>(std::clamp<long long>(left, 0, 20))) <= 0) continue;
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) return any;
            any = true;
            lastOutput = Clock::now();
            if (counted)
                *counted += n;
            else
                output.append(buffer, static_cast<std::size_t>(n));
        } while (Clock::now() < until);
        return any;
    };
    if (!ready.empty()) {
        while (output.find(ready) == std::string::npos && msSince(start) < 10000)
            readFor(1, nullptr);
        std::printf("ready_ms=%.1f\nready_cpu_ms=%.0f\n", msSince(start), 1000 * cpuSeconds(child));
    }
    readFor(1000, nullptr);  // let it settle
    if (!sendFirst.empty()) {
        if (write(master, sendFirst.data(), sendFirst.size()) < 0) return 1;
        readFor(500, nullptr);
    }
    if (!send.empty()) {
        std::string all;
        for (int i = 0; i < repeat; ++i) all += send;
        const auto sent = Clock::now();
        // Typing and reading interleaved, so that neither side waits on a full pty buffer.
        for (std::size_t done = 0; done < all.size();) {
            pollfd fds[2] = {{master, POLLOUT, 0}, {master, POLLIN, 0}};
            if (poll(fds, 2, 20) <= 0) continue;
            if (fds[1].revents & POLLIN) readFor(0, nullptr);
            if (fds[0].revents & POLLOUT) {
                const ssize_t n = write(master, all.data() + done,
                                        std::min<std::size_t>(all.size() - done, 1024));
                if (n > 0) done += static_cast<std::size_t>(n);
            }
        }
        // The last output before 50 ms of quiet: the screen is final. (The clock line ticks once
        // a second; a longer window would often count its next tick.)
        while (readFor(50, nullptr)) {
        }
        std::printf("keys_ms=%.1f\n",
                    std::chrono::duration<double, std::milli>(lastOutput - sent).count());
        readFor(1000, nullptr);
    }
    if (seconds > 0) {
        const double cpuBefore = cpuSeconds(child);
        long long idle = 0;
        readFor(seconds * 1000, &idle);
        const double cpu = cpuSeconds(child) - cpuBefore;
        std::printf("idle_cpu_percent=%.4f\nidle_bytes_per_second=%.1f\n", 100.0 * cpu / seconds,
                    static_cast<double>(idle) / seconds);
    }
    std::printf("peak_kib=%ld\n", peakKib(child));
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return 0;
}
