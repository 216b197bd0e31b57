#!/usr/bin/env bash
# Runs a build's tests again (ctest only, no build) at other moments and under other tz
# releases, to show that none depends on today's date or on the machine's tz database:
#   - under libfaketime at moments that stress the calendar and the clock (the clock runs on
#     from each; the monotonic clock stays real, so ctest's, tmux's and DOSBox's time limits
#     keep real time);
#   - with the machine's tz database replaced (TZDIR) by each of the tests' own releases.
#   tools/time_travel.sh <build folder> [ctest jobs]
# The sanitizer build is left out: libfaketime and AddressSanitizer both take over the clock
# calls. The checks of the sources and the data, which read no clock and no tz database, the
# 200 killed starts of a new home, which look at the order of its files, and the memory limits
# (under which libfaketime itself finds no memory) run once, in make test.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
JOBS=${2:-$(($(nproc) * 2))}
command -v faketime >/dev/null 2>&1 || { echo "time_travel.sh: faketime is not installed"; exit 1; }
# Some tests give their programs another TZ: the moments are UTC.
export FAKETIME_DONT_FAKE_MONOTONIC=1
# Files keep the file system's own stamps (libfaketime would move what stat says, but not what
# the kernel writes): the program reads a file's age against another file's, never the clock's.
export NO_FAKE_STAT=1
ONCE='^(tools\.|e2e\.home_kill_test$|e2e\.out_of_memory_test$)'

# moment (UTC) | why it is one
MOMENTS=(
    "2028-02-29 23:59:00|a leap day, a minute before midnight"
    "2027-10-31 00:30:00|the European change night, in the hour it repeats (02:30 in Berlin, first pass)"
    "2027-10-31 01:30:00|the same hour's second pass"
    "2037-12-31 23:55:00|the last minutes of 2037"
    "2038-01-19 03:14:07|the last second of a signed 32-bit time_t"
    "2038-01-19 03:14:08|the first second past it"
    "2099-12-31 12:00:00|the last day of 2099, the calendar's last year"
)
RELEASES=(2025b 2026b 2026f)

failed=()
run() {
    local what=$1; shift
    echo "=== $what"
    if (cd "$BUILD" && "$@" ctest --output-on-failure -j "$JOBS" -E "$ONCE"); then
        echo "=== passed: $what"
    else
        failed+=("$what")
    fi
}
# libfaketime preloaded with an offset from the real clock, the same in every process and
# needing no state: faketime's own start moment is kept in shared memory under a semaphore,
# which a test that kills a program at the wrong instant leaves locked for every process after.
FAKETIME_LIBRARY='/usr/$LIB/faketime/libfaketime.so.1'
for entry in "${MOMENTS[@]}"; do
    moment=${entry%%|*}
    offset=$(($(date -u -d "$moment UTC" +%s) - $(date +%s)))
    run "at $moment UTC (${entry#*|})" env LD_PRELOAD="$FAKETIME_LIBRARY" FAKETIME="$(printf '%+d' "$offset")"
done
for release in "${RELEASES[@]}"; do
    zoneinfo=$BUILD/tests/test-tz-$release
    [[ -f $zoneinfo/zone1970.tab ]] || { failed+=("tz $release: $zoneinfo is not built"); continue; }
    run "with tz $release as the machine's tz database" env TZDIR="$zoneinfo"
done
if ((${#failed[@]})); then
    printf 'time travel: failed: %s\n' "${failed[@]}" >&2
    exit 1
fi
echo "time travel: every run passed"
