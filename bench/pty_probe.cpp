// Runs a program in an 80 x 25 pseudo-terminal and measures it from the outside:
//   --ready TEXT     the time until the output first holds TEXT (a complete first frame)
//   --ends BYTES     ... and ends with BYTES (the frame's final cursor move: C escapes)
//   --dump FILE      the bytes until then, written to FILE (what a floor program is to write)
//   --send-first K   bytes to type once it is ready, not timed (C escapes: \e \r \n)
//   --send KEYS      bytes to type then, --repeat N times, timed until the output is quiet
//   --seconds N      how long to watch it idle afterwards: CPU time and bytes per second
// It prints key=value lines: ready_ms, ready_cpu_ms, ready_faults (minor and major page faults
// until then), ready_bytes, keys_ms (from sending until the output went quiet for 50 ms),
// idle_cpu_percent, idle_bytes_per_second, peak_kib. Without the awaited frame within 10 s it
// says so on standard error and ends with status 3, so that no table is made of a frame that
// never came. The probe itself sleeps in poll() while it waits: its own CPU does not compete
// with what it measures.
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
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The fields of /proc/<pid>/stat after the command's name (which may hold blanks), from the
// state on: field 3 of the manual is element 0.
std::vector<std::string> statFields(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    std::vector<std::string> fields;
    if (close == std::string::npos) return fields;
    std::istringstream words(line.substr(close + 2));
    for (std::string word; words >> word;) fields.push_back(word);
    return fields;
}

long long statField(const std::vector<std::string>& fields, std::size_t manualNumber) {
    return manualNumber - 3 < fields.size() ? std::atoll(fields[manualNumber - 3].c_str()) : 0;
}

// CPU time of a running process: the scheduler's own count in nanoseconds where the kernel
// keeps it, else the clock ticks of /proc/<pid>/stat (utime and stime).
double cpuSeconds(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    long long ns = -1;
    if (schedstat >> ns && ns >= 0) return static_cast<double>(ns) / 1e9;
    const auto fields = statFields(pid);
    return static_cast<double>(statField(fields, 14) + statField(fields, 15)) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Minor and major page faults so far (minflt and majflt).
long long pageFaults(pid_t pid) {
    const auto fields = statFields(pid);
    return statField(fields, 10) + statField(fields, 12);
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

// Ends the program and whatever it started (a wrapper such as strace and its tracee: the
// pseudo-terminal's session is one process group): SIGTERM and the terminal hung up, then
// SIGKILL for what is still there a second later.
void end(pid_t child, int master) {
    kill(-child, SIGTERM);
    close(master);
    for (int tries = 0; tries < 100; ++tries) {
        if (waitpid(child, nullptr, WNOHANG) == child) return;
        usleep(10000);
    }
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 0;
    std::string dir = ".", ready, ends, dump, send, sendFirst;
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
        else if (arg == "--ends")
            ends = unescape(argv[++first]);
        else if (arg == "--dump")
            dump = argv[++first];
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
                     "usage: pty_probe [--ready TEXT [--ends BYTES] [--dump FILE]] "
                     "[--send KEYS [--repeat N]] [--seconds N] [--dir D] -- program\n");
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
    // Reads what is there; false at the end of the output (the program gone).
    auto readOnce = [&](long long* counted) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) return false;
        lastOutput = Clock::now();
        if (counted)
            *counted += n;
        else
            output.append(buffer, static_cast<std::size_t>(n));
        return true;
    };
    // Sleeps in poll() until output or the deadline (rounded up to poll's milliseconds, so
    // that the last part of a wait is no spin at timeout 0).
    auto waitForOutput = [&](Clock::time_point until) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        pollfd fd{master, POLLIN, 0};
        return poll(&fd, 1, static_cast<int>(std::max<long long>(left.count(), 0))) > 0;
    };
    // Reads for a while; true when anything came.
    auto readFor = [&](double ms, long long* counted) {
        const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double, std::milli>(ms));
        bool any = false;
        do {
            if (!waitForOutput(until)) continue;
            if (!readOnce(counted)) return any;
            any = true;
        } while (Clock::now() < until);
        return any;
    };
    if (!ready.empty()) {
        // The frame is there when its text is and the output ends with its final cursor move.
        const auto arrived = [&] {
            return output.find(ready) != std::string::npos && output.ends_with(ends);
        };
        const auto giveUp = start + std::chrono::seconds(10);
        while (!arrived() && Clock::now() < giveUp)
            if (waitForOutput(giveUp) && !readOnce(nullptr)) break;
        const double readyMs = msSince(start);
        const long long faults = pageFaults(child);
        const double readyCpu = 1000 * cpuSeconds(child);
        if (!arrived()) {
            std::fprintf(stderr, "pty_probe: %s: no frame with \"%s\" came (%zu bytes)\n",
                         argv[first], ready.c_str(), output.size());
            end(child, master);
            return 3;
        }
        std::printf("ready_ms=%.2f\nready_cpu_ms=%.2f\nready_faults=%lld\nready_bytes=%zu\n",
                    readyMs, readyCpu, faults, output.size());
        if (!dump.empty()) std::ofstream(dump, std::ios::binary) << output;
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
            if (fds[1].revents & POLLIN) readOnce(nullptr);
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
    end(child, master);
    return 0;
}
