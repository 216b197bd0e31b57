# The installed data is the same whatever the building machine's zone, clock or locale: the
# city builder run under two zones and two locales gives the same bytes, and its home city is
# the one asked for; the DOS programs built elsewhere are the same bytes.
#   reproducible_data.sh <cityzone_builder> <zoneinfo> <city list> [<source> <build folder>]
set -euo pipefail
BUILDER=$1 ZONEINFO=$2 LIST=$3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
TZ=Europe/Berlin LC_ALL=C "$BUILDER" --home Etc/UTC "$ZONEINFO" "$LIST" "$WORK/a.db" "$WORK/a.report" "$WORK/a.zones"
TZ=America/Chicago LC_ALL=C.UTF-8 "$BUILDER" --home Etc/UTC "$ZONEINFO" "$LIST" "$WORK/b.db" "$WORK/b.report" "$WORK/b.zones"
cmp "$WORK/a.db" "$WORK/b.db" || { echo "FAIL: the city file depends on the machine's zone"; exit 1; }
cmp "$WORK/a.zones" "$WORK/b.zones" || { echo "FAIL: the zone list depends on the machine's zone"; exit 1; }
home=$(od -An -tu2 -N2 "$WORK/a.db" | tr -d ' ')
grep -qP "^$home\tEtc/UTC\t" "$WORK/a.zones" || { echo "FAIL: the home city is not UTC (city $home)"; exit 1; }
echo "reproducible city file: ok"

# The DOS programs: built in two fresh build folders under other zones, locales and clocks,
# the same bytes as this build's.
if [[ -n ${4:-} ]]; then
    SOURCE=$4 BUILT=$5
    build_dos() {  # build_dos <folder> <zone> <locale> <clock>
        env TZ="$2" LC_ALL="$3" faketime "$4" cmake -S "$SOURCE" -B "$1" -DBUILD_TESTING=OFF \
            >"$1.log" 2>&1 && env TZ="$2" LC_ALL="$3" faketime "$4" \
            cmake --build "$1" --target dos_programs tlv_exe >>"$1.log" 2>&1 ||
            { cat "$1.log"; echo "FAIL: the DOS programs did not build"; exit 1; }
    }
    build_dos "$WORK/dos-a" Europe/Berlin C "2031-02-03 04:05:06"
    build_dos "$WORK/dos-b" Pacific/Auckland C.UTF-8 "2040-11-12 13:14:15"
    for program in zone-fix.com tlv.exe; do
        for other in "$WORK/dos-a" "$WORK/dos-b"; do
            cmp "$BUILT/dos/$program" "$other/dos/$program" ||
                { echo "FAIL: $program depends on the building machine"; exit 1; }
        done
    done
fi
echo "reproducible DOS programs: ok"
