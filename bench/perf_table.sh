#!/usr/bin/env bash
# The performance table of the README: tlv measured from the outside in an 80 x 25
# pseudo-terminal, and tty-clock (a Debian package) measured the same way in the same run.
#   bench/perf_table.sh [build directory] [seconds of idle, 30]
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
SECONDS_IDLE=${2:-30}
PROBE="$BUILD/bench/pty_probe"
HOME_DIR=$(mktemp -d)
trap 'rm -rf "$HOME_DIR"' EXIT
cp -r "$BUILD/home/." "$HOME_DIR/"

if ! command -v tty-clock >/dev/null 2>&1 && [[ $(id -u) == 0 ]]; then
    (apt-get install -y --no-install-recommends tty-clock >/dev/null 2>&1 ||
     { apt-get update >/dev/null 2>&1 && apt-get install -y --no-install-recommends tty-clock >/dev/null 2>&1; }) || true
fi

value() { grep -E "^$1=" | cut -d= -f2; }
# The program never gets the right to set the system clock here (the calibration screen is
# measured too).
WRAP=()
command -v setpriv >/dev/null 2>&1 && WRAP=(setpriv --bounding-set=-sys_time --)
TLV=("${WRAP[@]}" "$BUILD/tlv")
probe() { "$PROBE" --dir "$HOME_DIR" "$@"; }

# The first frame: the median of nine starts.
ready=$(for _ in $(seq 9); do probe --ready "it to DOS" -- "${TLV[@]}" | value ready_ms; done | sort -n | sed -n 5p)
# The floor of that measure on this machine: a shell that prints the same text at once (started
# the same way, through setpriv).
floor=$(for _ in $(seq 9); do probe --ready "it to DOS" -- "${WRAP[@]}" sh -c 'printf "it to DOS"; sleep 2' | value ready_ms; done |
        sort -n | sed -n 5p)
menu=$(probe --ready "it to DOS" --seconds "$SECONDS_IDLE" -- "${TLV[@]}")
world=$(probe --ready "it to DOS" --send '6' --seconds "$SECONDS_IDLE" -- "${TLV[@]}")
calibrate=$(probe --ready "it to DOS" --send-first '4' --seconds "$SECONDS_IDLE" -- "${TLV[@]}")
# The world clock from the start-up argument, Enter three times to the home hour, then the keys.
keys=$(for _ in $(seq 5); do
           probe --ready "Around the World" --send-first '\r\r\r' --send '\e[5~' --repeat 1000 -- "${TLV[@]}" 6 |
               value keys_ms
       done | sort -n | sed -n 3p)
# A lone Escape on the rules screen (from the start-up argument): until the menu is painted.
escape=$(probe --ready "Define Rules" --send '\e' -- "${TLV[@]}" 5 | value keys_ms)
if command -v tty-clock >/dev/null 2>&1; then
    clock=$(probe --ready "" --seconds "$SECONDS_IDLE" -- tty-clock -s)
    clock_cpu=$(value idle_cpu_percent <<<"$clock")%
    clock_bytes=$(value idle_bytes_per_second <<<"$clock")
    clock_peak="$(value peak_kib <<<"$clock") KiB"
else
    clock_cpu="not installed" clock_bytes="-" clock_peak="-"
fi

cat <<TABLE
| measure | tlv | tty-clock -s | target |
|---|---|---|---|
| first complete menu frame (median of 9) | ${ready} ms | | 10 ms |
| the same for \`sh -c printf\` (the floor of the measure here) | ${floor} ms | | |
| idle on the menu, ${SECONDS_IDLE} s: CPU of one core | $(value idle_cpu_percent <<<"$menu")% | ${clock_cpu} | 0.03% |
| idle on the menu: bytes to the terminal per second | $(value idle_bytes_per_second <<<"$menu") | ${clock_bytes} | 25 |
| idle on the world clock, ${SECONDS_IDLE} s: CPU of one core | $(value idle_cpu_percent <<<"$world")% | | 0.03% |
| idle on the world clock: bytes per second | $(value idle_bytes_per_second <<<"$world") | | 25 |
| idle on the calibration screen (hundredths running), ${SECONDS_IDLE} s: CPU of one core | $(value idle_cpu_percent <<<"$calibrate")% | | 0.5% |
| idle on the calibration screen: bytes per second | $(value idle_bytes_per_second <<<"$calibrate") | | |
| 1,000 Page Up keys on the world clock, to the final screen (median of 5) | ${keys} ms | | 100 ms |
| a lone Escape, to the menu painted (the escape delay is 25 ms) | ${escape} ms | | 50 ms |
| peak memory (resident) | $(value peak_kib <<<"$world") KiB | ${clock_peak} | 6 MB |

CPU is the scheduler's count of each process's time on a core (/proc/<pid>/schedstat).
TABLE
