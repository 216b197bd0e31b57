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

# The DOS programs: built once more, in a fresh build folder elsewhere, under another zone, locale
# and clock than this build's, the same bytes as this build's. (One other build shows what two
# would: every input of the machine differs from this build's already; each costs a whole
# compile of the program.)
if [[ -n ${4:-} ]]; then
    SOURCE=$4 BUILT=$5
    # The locale this build did not have: C if its character set was UTF-8, else C.UTF-8.
    other_locale=C
    [[ $(locale charmap 2>/dev/null) == UTF-8 ]] || other_locale=C.UTF-8
    generator=()
    command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
    OTHER="$WORK/dos-other"
    run_other() { env TZ=Pacific/Chatham LC_ALL="$other_locale" faketime "2040-11-12 13:14:15" "$@"; }
    { run_other cmake -S "$SOURCE" -B "$OTHER" "${generator[@]}" -DBUILD_TESTING=OFF &&
        run_other cmake --build "$OTHER" --target dos_programs tlv_exe; } >"$OTHER.log" 2>&1 ||
        { cat "$OTHER.log"; echo "FAIL: the DOS programs did not build"; exit 1; }
    for program in zone-fix.com tlv.exe; do
        cmp "$BUILT/dos/$program" "$OTHER/dos/$program" ||
            { echo "FAIL: $program depends on the building machine"; exit 1; }
    done
fi
echo "reproducible DOS programs: ok"
