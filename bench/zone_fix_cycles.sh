#!/usr/bin/env bash
# ZONE-FIX's cost in DOS: its size, and the emulated CPU cycles of one run, measured in
# headless DOSBox at cycles=fixed N. There every emulated millisecond runs N cycles, and the
# BIOS timer ticks (18.2065 a second) on emulated time, so the ticks that R runs take, less
# the ticks of R runs of a program that only exits (loading and the batch file's own work),
# give the cycles of a run. One boot, noon on a July day, the EU rule in LOCALDST.DB.
#   bench/zone_fix_cycles.sh [build directory, as make test builds it] [N, 3000] [R, 200]
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
CYCLES=${2:-3000}
RUNS=${3:-200}
for tool in dosbox faketime python3; do
    command -v $tool >/dev/null 2>&1 || { echo "zone_fix_cycles: $tool is not installed" >&2; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DRIVE="$WORK/c"
mkdir -p "$DRIVE/TARNWELL"
cp "$BUILD/dos/zone-fix.com" "$DRIVE/TARNWELL/ZONE-FIX.COM"
cp "$BUILD/dos/ticks.com" "$DRIVE/TICKS.COM"
printf '\xB8\x00\x4C\xCD\x21' >"$DRIVE/NOTHING.COM"  # mov ax, 4C00h; int 21h
# Daylight time from 02:00 on the last Sunday of March to 03:00 on the last Sunday of October.
python3 - "$DRIVE/TARNWELL/LOCALDST.DB" <<'PY'
import struct, sys
marker = b"\r\n\x1a\xff"
words = struct.pack("<10h", 3, 5, 1, 2, 0, 10, 5, 1, 3, 0)
open(sys.argv[1], "wb").write(b" " * 377 + marker + words + marker + b" " * 12 + marker + b" " * 115)
PY

repeat() { for _ in $(seq "$RUNS"); do printf '%s\r\n' "$1"; done; }
# The runs in a batch file of the drive (DOSBox's own start-up lines hold a few hundred).
{
    printf '@ECHO OFF\r\nCD \\TARNWELL\r\n'
    # The first run writes ZONE-FIX.DAT; the measured ones find it, as every later boot does.
    printf 'ZONE-FIX > NUL\r\nC:\\TICKS > C:\\TICKS.TXT\r\n'
    repeat 'C:\NOTHING > NUL'
    printf 'C:\\TICKS >> C:\\TICKS.TXT\r\n'
    repeat 'ZONE-FIX > NUL'
    printf 'C:\\TICKS >> C:\\TICKS.TXT\r\n'
    repeat 'ZONE-FIX /P > NUL'
    printf 'C:\\TICKS >> C:\\TICKS.TXT\r\n'
} >"$DRIVE/BENCH.BAT"
{
    printf '[sdl]\noutput=surface\n[mixer]\nnosound=true\n[cpu]\ncore=normal\ncycles=fixed %s\n' "$CYCLES"
    printf '[autoexec]\nmount c "%s"\nc:\ncall BENCH.BAT\nexit\n' "$DRIVE"
} >"$WORK/dosbox.conf"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TZ=UTC timeout 600 faketime "2026-07-01 12:00:00" \
    dosbox -conf "$WORK/dosbox.conf" -noconsole >"$WORK/dosbox.log" 2>&1 || true
mapfile -t ticks < <(tr -d '\r' <"$DRIVE/TICKS.TXT")
[[ ${#ticks[@]} == 4 ]] || { cat "$WORK/dosbox.log" >&2; echo "zone_fix_cycles: DOSBox did not finish" >&2; exit 1; }

# cycles per run = (ticks - ticks of doing nothing) x ms per tick x N / R
per_run() {
    python3 -c "import sys; t=int(sys.argv[1]); b=int(sys.argv[2]); print(round((t - b) * 1000 / 18.2065 * int(sys.argv[3]) / int(sys.argv[4])))" \
        "$1" "$2" "$CYCLES" "$RUNS"
}
nothing=$((ticks[1] - ticks[0]))
run=$(per_run $((ticks[2] - ticks[1])) "$nothing")
report=$(per_run $((ticks[3] - ticks[2])) "$nothing")
resolution=$(python3 -c "print(round(1000 / 18.2065 * $CYCLES / $RUNS))")
cat <<TABLE
| ZONE-FIX (cycles=fixed $CYCLES, $RUNS runs each) | figure |
|---|---|
| size of zone-fix.com | $(stat -c %s "$BUILD/dos/zone-fix.com") bytes |
| emulated cycles of a run at a boot (clock left alone) | $run (one tick is $resolution a run) |
| emulated cycles of a run of ZONE-FIX /P | $report |
| emulated cycles of $RUNS runs of a program that only exits | $(python3 -c "print(round($nothing * 1000 / 18.2065 * $CYCLES))") |
TABLE
