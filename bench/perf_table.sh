#!/usr/bin/env bash
# The performance table of the README: tlv measured from the outside in an 80 x 25
# pseudo-terminal, side by side in one interleaved run with
#   - the floor: a C program linked with libc and libtinfo only (bench/floor_frame.c, built
#     here with the package's flags) that writes tlv's own first frame after terminfo's smcup
#     and clear: what any terminfo program pays to show that frame on this machine;
#   - tty-clock -s, a Debian package, where it is installed (the script installs it as root).
# Every program runs through the same setpriv, which takes away the right to set the clock.
#   bench/perf_table.sh [build directory] [seconds of idle, 30] [rounds of starts, 40]
# The build directory's tlv is what is measured: for the README's figures, one built with the
# package's flags (`make bench` does that in build/bench).
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
SECONDS_IDLE=${2:-30}
ROUNDS=${3:-40}
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
PROBE="$BUILD/bench/pty_probe"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
HOME_DIR="$WORK/home"
mkdir "$HOME_DIR"
cp -r "$BUILD/home/." "$HOME_DIR/"

if ! command -v tty-clock >/dev/null 2>&1 && [[ $(id -u) == 0 ]]; then
    (apt-get install -y --no-install-recommends tty-clock >/dev/null 2>&1 ||
     { apt-get update >/dev/null 2>&1 && apt-get install -y --no-install-recommends tty-clock >/dev/null 2>&1; }) || true
fi
HAVE_CLOCK=0
command -v tty-clock >/dev/null 2>&1 && HAVE_CLOCK=1

value() { grep -E "^$1=" | cut -d= -f2; }
# min and median of the numbers on standard input, "min / median".
min_median() { sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                                  printf "%s / %s", v[1], m }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { printf "%s", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

WRAP=()
command -v setpriv >/dev/null 2>&1 && WRAP=(setpriv --bounding-set=-sys_time --)
TLV=("${WRAP[@]}" "$BUILD/tlv")
probe() { "$PROBE" --dir "$HOME_DIR" "$@"; }

# The menu's frame: its last text and the cursor's place on the choice field after it.
MENU_TEXT="it to DOS"
MENU_END='\e[14;39H'
probe --ready "$MENU_TEXT" --ends "$MENU_END" --dump "$WORK/frame" -- "${TLV[@]}" >/dev/null
FRAME=$(cat "$WORK/frame")
# The floor, built as the package builds tlv (Debian's hardening flags) but in C.
DEB_ENV=(env DEB_BUILD_MAINT_OPTIONS=hardening=+all)
# shellcheck disable=SC2046
cc $("${DEB_ENV[@]}" dpkg-buildflags --get CFLAGS 2>/dev/null) $("${DEB_ENV[@]}" dpkg-buildflags --get CPPFLAGS 2>/dev/null) \
   -fstack-clash-protection "$SOURCE/bench/floor_frame.c" -o "$WORK/floor_frame" \
   $("${DEB_ENV[@]}" dpkg-buildflags --get LDFLAGS 2>/dev/null) -ltinfo
FLOOR=("${WRAP[@]}" "$WORK/floor_frame" "$FRAME")
YEAR=$(date +%Y)
CLOCK=("${WRAP[@]}" tty-clock -s)

# The three starts, interleaved round by round, so that whatever else the machine does falls
# on all of them alike.
: >"$WORK/tlv.starts" >"$WORK/floor.starts" >"$WORK/clock.starts"
for _ in $(seq "$ROUNDS"); do
    probe --ready "$MENU_TEXT" --ends "$MENU_END" -- "${TLV[@]}" >>"$WORK/tlv.starts"
    probe --ready "$MENU_TEXT" --ends "$MENU_END" -- "${FLOOR[@]}" >>"$WORK/floor.starts"
    ((HAVE_CLOCK)) && probe --ready "$YEAR" -- "${CLOCK[@]}" >>"$WORK/clock.starts"
done
starts() { value "$2" <"$WORK/$1.starts" | "${3:-min_median}"; }

# System calls to the first frame: strace's log from the program's execve to the write that
# completes the frame (the one holding its text), both counted.
syscalls() {
    local text=$1
    shift
    probe --ready "$text" -- "${WRAP[@]}" strace -qq -s 65536 -o "$WORK/strace.log" -- "$@" >/dev/null
    awk -v text="$text" '{ n++ } /^write\(1,/ && index($0, text) { print n; found = 1; exit }
                         END { if (!found) print "?" }' "$WORK/strace.log"
}
tlv_calls=$(syscalls "$MENU_TEXT" "$BUILD/tlv")
floor_calls=$(syscalls "$MENU_TEXT" "$WORK/floor_frame" "$FRAME")

menu=$(probe --ready "$MENU_TEXT" --seconds "$SECONDS_IDLE" -- "${TLV[@]}")
world=$(probe --ready "$MENU_TEXT" --send '6' --seconds "$SECONDS_IDLE" -- "${TLV[@]}")
calibrate=$(probe --ready "$MENU_TEXT" --send-first '4' --seconds "$SECONDS_IDLE" -- "${TLV[@]}")
# The world clock from the start-up argument, Enter three times to the home hour, then the keys.
keys=$(for _ in $(seq 5); do
           probe --ready "Around the World" --send-first '\r\r\r' --send '\e[5~' --repeat 1000 -- "${TLV[@]}" 6 |
               value keys_ms
       done | median)
# A lone Escape on the rules screen (from the start-up argument): until the menu is painted.
escape=$(probe --ready "Define Rules" --send '\e' -- "${TLV[@]}" 5 | value keys_ms)
if ((HAVE_CLOCK)); then
    clock=$(probe --ready "$YEAR" --seconds "$SECONDS_IDLE" -- "${CLOCK[@]}")
    clock_start="$(starts clock ready_ms) ms"
    clock_faults=$(starts clock ready_faults median)
    clock_calls=$(syscalls "$YEAR" tty-clock -s)
    clock_cpu=$(value idle_cpu_percent <<<"$clock")%
    clock_bytes=$(value idle_bytes_per_second <<<"$clock")
    clock_peak="$(value peak_kib <<<"$clock") KiB"
else
    clock_start="not installed" clock_faults="" clock_calls="" clock_cpu="" clock_bytes="" clock_peak=""
fi

# The text options against zdump over the same zones: the median of 21 runs each, in ms.
run_ms() {
    local runs=() start
    for _ in $(seq 21); do
        start=$EPOCHREALTIME
        "$@" >/dev/null 2>&1 || true
        runs+=("$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", (b - a) * 1000 }')")
    done
    printf '%s\n' "${runs[@]}" | median
}
ZONES=()
mapfile -t ZONES < <(awk -F'\t' 'NF > 1 { print $2 }' "$BUILD/share/tolvane/cityzone.zones" 2>/dev/null | head -21)
world_ms=$(cd "$HOME_DIR" && run_ms "${WRAP[@]}" "$BUILD/tlv" --world)
changes_ms=$(cd "$HOME_DIR" && run_ms "${WRAP[@]}" "$BUILD/tlv" --changes)
if ((${#ZONES[@]})); then
    zdump_now=$(run_ms "${WRAP[@]}" zdump "${ZONES[@]}")
    zdump_year=$(run_ms "${WRAP[@]}" zdump -c "$YEAR,$((YEAR + 1))" "${ZONES[@]}")
else
    zdump_now="no zones" zdump_year="no zones"
fi

# ZONE-FIX in DOSBox at a fixed speed of N emulated cycles per millisecond: a boot that runs it
# ten times against one that does not; the difference in time, times N, is what the ten runs
# cost in emulated cycles (DOS loading the program included).
DOS_CYCLES=1000
zone_fix_size=$(stat -c %s "$HOME_DIR/zone-fix.com")
dos_boot_ms() {
    local runs=$1 conf="$WORK/dosbox.conf" start
    {
        printf '[sdl]\noutput=surface\n[mixer]\nnosound=true\n[cpu]\ncore=normal\ncycles=fixed %s\n' "$DOS_CYCLES"
        printf '[autoexec]\nmount c "%s"\nc:\n' "$WORK/drive"
        for _ in $(seq "$runs"); do printf 'C:\\ZONE-FIX.COM C:\\ > NUL\n'; done
        printf 'exit\n'
    } >"$conf"
    start=$EPOCHREALTIME
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 dosbox -conf "$conf" -noconsole >/dev/null 2>&1 || true
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", (b - a) * 1000 }'
}
if command -v dosbox >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1; then
    mkdir -p "$WORK/drive"
    cp "$HOME_DIR/zone-fix.com" "$WORK/drive/ZONE-FIX.COM"
    # The rule of most of Europe, in a rules record of its own.
    python3 - "$WORK/drive/LOCALDST.DB" <<'PY'
import struct, sys
marker = b"\r\n\x1a\xff"
words = struct.pack("<10h", 3, 5, 1, 2, 0, 10, 5, 1, 3, 0)
open(sys.argv[1], "wb").write(b" " * 377 + marker + words + marker + b" " * 12 + marker + b" " * 115)
PY
    without=() with=()
    for _ in 1 2 3; do
        without+=("$(dos_boot_ms 0)")
        with+=("$(dos_boot_ms 10)")
    done
    boot0=$(printf '%s\n' "${without[@]}" | median)
    boot10=$(printf '%s\n' "${with[@]}" | median)
    zone_fix_cycles=$(awk -v a="$boot0" -v b="$boot10" -v n="$DOS_CYCLES" \
                          'BEGIN { printf "%.0f (boots of %d and %d ms at cycles=fixed %d)", (b - a) / 10 * n, a, b, n }')
else
    zone_fix_cycles="DOSBox is not installed"
fi

# TLV.EXE, the program built for DOS: bench/tlv_exe_dosbox.sh times it in DOSBox at fixed
# cycles in emulated time (KEYFEED's 8254 readings): TLVMENU typed to the menu, a key's answer.
if [[ -f $BUILD/dos/tlv.exe ]] && command -v dosbox >/dev/null && command -v faketime >/dev/null; then
    dos_figures=$(bash "$(dirname "$0")/tlv_exe_dosbox.sh" "$BUILD" 3000 2>/dev/null || true)
    menu_ms=$(sed -n 's/^  TLVMENU typed to the menu *//p' <<<"$dos_figures")
    answer=$(sed -n "s/^  a key's answer ([0-9]* keys) *//p" <<<"$dos_figures")
    tlv_exe="$(stat -c %s "$BUILD/dos/tlv.exe") bytes; at cycles=fixed 3000, TLVMENU to the menu ${menu_ms:-?}, a key's answer ${answer:-?}"
elif [[ -f $BUILD/dos/tlv.exe ]]; then
    tlv_exe="$(stat -c %s "$BUILD/dos/tlv.exe") bytes; DOSBox or faketime is not installed"
else
    tlv_exe="not built"
fi

floor_median=$(starts floor ready_ms median)
tlv_median=$(starts tlv ready_ms median)
ratio=$(awk -v a="$tlv_median" -v b="$floor_median" 'BEGIN { printf "%.2f", a / b }')

cat <<TABLE
| measure | tlv | floor (C, libtinfo) | tty-clock -s |
|---|---|---|---|
| first complete frame, min / median of ${ROUNDS} interleaved starts | $(starts tlv ready_ms) ms | $(starts floor ready_ms) ms | ${clock_start} |
| tlv's median against the floor's | ${ratio}x | 1x | |
| system calls to the first frame (execve to the frame's write) | ${tlv_calls} | ${floor_calls} | ${clock_calls} |
| page faults to the first frame (median) | $(starts tlv ready_faults median) | $(starts floor ready_faults median) | ${clock_faults} |
| idle on the menu, ${SECONDS_IDLE} s: CPU of one core | $(value idle_cpu_percent <<<"$menu")% | | ${clock_cpu} |
| idle on the menu: bytes to the terminal per second | $(value idle_bytes_per_second <<<"$menu") | | ${clock_bytes} |
| idle on the world clock, ${SECONDS_IDLE} s: CPU of one core | $(value idle_cpu_percent <<<"$world")% | | |
| idle on the world clock: bytes per second | $(value idle_bytes_per_second <<<"$world") | | |
| idle on the calibration screen (hundredths running), ${SECONDS_IDLE} s: CPU of one core | $(value idle_cpu_percent <<<"$calibrate")% | | |
| idle on the calibration screen: bytes per second | $(value idle_bytes_per_second <<<"$calibrate") | | |
| 1,000 Page Up keys on the world clock, to the final screen (median of 5) | ${keys} ms | | |
| a lone Escape, to the menu painted (the escape delay is 25 ms) | ${escape} ms | | |
| peak memory (resident), on the world clock | $(value peak_kib <<<"$world") KiB | $(starts floor peak_kib median) KiB | ${clock_peak} |
| \`tlv --world\` against \`zdump\` of the first 21 cities' zones (median of 21) | ${world_ms} ms | | zdump: ${zdump_now} ms |
| \`tlv --changes\` against \`zdump -c ${YEAR},$((YEAR + 1))\` of those zones | ${changes_ms} ms | | zdump: ${zdump_year} ms |
| ZONE-FIX: size | ${zone_fix_size} bytes | | |
| ZONE-FIX: emulated cycles per run in DOSBox | ${zone_fix_cycles} | | |
| TLV.EXE in DOSBox | ${tlv_exe} | | |

CPU is the scheduler's count of each process's time on a core (/proc/<pid>/schedstat); page
faults are minor and major ones (/proc/<pid>/stat), setpriv's included for every program alike.
TABLE
