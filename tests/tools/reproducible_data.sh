# The installed city file is the same whatever the building machine's zone, clock or locale:
# the builder run under two zones and two locales gives the same bytes, and its home city is
# the one asked for.
#   reproducible_data.sh <cityzone_builder> <zoneinfo> <city list>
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
echo "reproducible: ok"
