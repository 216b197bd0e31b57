# tlv --update-cities brings the cities of a city file up to today's tz database where the
# user has not changed their records: a record still as the home was made (cityzone.made; for
# an older home, as the package shipped it) but with an outdated rule (made from an older
# tzdata) is rewritten and printed with what changed; one the user changed is left and named
# on standard error; every other byte stays. Across a tz database that renumbers the city list
# the cities are matched by name: no slot moves, and a city that could now be added is named.
# Every run is on the tests' own tz releases (the machine's may be any) at a moment of the
# older release's year (TLV_NOW; the sanitizer build cannot run under libfaketime), so that
# the texts expected come from the fixtures, never from today's date.
source "$(dirname "$0")/lib.sh" "$1"
export XDG_DATA_HOME= HOME="$WORK/user"
NEWER="$BUILD/tests/test-tz-2026f" OLDER="$BUILD/tests/test-tz-2025b"
export TZDIR="$OLDER" TLV_NOW="$(release_year "$OLDER")-12-01 12:00:00"
# The program as installed, beside data of its own that this test may age.
mkdir -p "$WORK/bin" "$WORK/share"
cp "$BUILD/tlv" "$WORK/bin/tlv"
cp -r "$BUILD/share/tolvane" "$WORK/share/tolvane"
# Its city file as a package built from the same tz release ships it (the build's own comes
# from the machine's tz database, whose release may number the cities otherwise).
"$BUILD/cityzone_builder" --quiet --home Etc/UTC "$OLDER" "$WORK/share/tolvane/cities.txt" \
    "$WORK/share/tolvane/cityzone.db" "$WORK/shipped.report" "$WORK/share/tolvane/cityzone.zones" ||
    fail "the city builder"
TZ=UTC "$WORK/bin/tlv" --home "$WORK/home" </dev/null >/dev/null 2>&1 || true

number() { grep -P "\t$1\t" "$WORK/share/tolvane/cityzone.zones" | cut -f1; }
# set_words <file> <city> <ten words>: the city's rule words in a city file.
set_words() {
    python3 - "$@" <<'PY'
import struct, sys
path, city, words = sys.argv[1], int(sys.argv[2]), [int(w) for w in sys.argv[3:]]
data = bytearray(open(path, "rb").read())
at = 42 + 44 * (city - 1)
data[at:at + 20] = struct.pack("<10h", *words)
open(path, "wb").write(data)
PY
}
london=$(number Europe/London) paris=$(number Europe/Paris)
# LONDON as an older package shipped it (the old US rule), in the home as made too.
for file in "$WORK/share/tolvane/cityzone.db" "$WORK/home/cityzone.db" "$WORK/home/cityzone.made"; do
    set_words "$file" "$london" 4 1 1 2 0 10 5 1 2 0
done
# PARIS as the user changed it on the city screen.
set_words "$WORK/home/cityzone.db" "$paris" 4 1 1 2 0 9 5 1 3 0
cp "$WORK/home/cityzone.db" "$WORK/before.db"

"$WORK/bin/tlv" --home "$WORK/home" --update-cities >"$WORK/out" 2>"$WORK/err" ||
    fail "--update-cities: $(cat "$WORK/err")"
[[ $(cat "$WORK/out") == "LONDON (Europe/London): +0.00, daylight time from the first Sunday of April 02:00 to the last Sunday of October 02:00 -> +0.00, daylight time from the last Sunday of March 01:00 to the last Sunday of October 02:00, as its zone keeps it now" ]] ||
    fail "printed: $(cat "$WORK/out")"
grep -qF "PARIS was changed on the city screen: left as it is" "$WORK/err" || fail "stderr: $(cat "$WORK/err")"
"$WORK/bin/tlv" --home "$WORK/home" --changes 2027 london 2>/dev/null | grep -qF "daylight from 2027-03-28 01:00" ||
    fail "LONDON's rule: $("$WORK/bin/tlv" --home "$WORK/home" --changes 2027 london 2>&1)"
# Only LONDON's rule words changed.
python3 - "$WORK/before.db" "$WORK/home/cityzone.db" "$london" <<'PY' || fail "other bytes changed"
import sys
a, b, city = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read(), int(sys.argv[3])
at = 42 + 44 * (city - 1)
assert len(a) == len(b) == 11041
assert a[:at] == b[:at] and a[at + 20:] == b[at + 20:], "bytes outside LONDON's rule differ"
PY
# A second run finds nothing more to do, and takes LONDON for no change of the user's.
"$WORK/bin/tlv" --home "$WORK/home" --update-cities >"$WORK/out" 2>"$WORK/err"
[[ ! -s $WORK/out ]] || fail "a second run changed: $(cat "$WORK/out")"
! grep -q LONDON "$WORK/err" || fail "a second run: $(cat "$WORK/err")"

# A home made before homes kept cityzone.made is compared with the installed file, by name.
cp "$WORK/before.db" "$WORK/home/cityzone.db"
rm "$WORK/home/cityzone.made" "$WORK/home/cityzone.zones"
"$WORK/bin/tlv" --home "$WORK/home" --update-cities >"$WORK/out" 2>"$WORK/err" ||
    fail "--update-cities of an older home: $(cat "$WORK/err")"
[[ $(cat "$WORK/out") == "LONDON (Europe/London): "* ]] || fail "an older home: $(cat "$WORK/out")"
grep -qF "PARIS was changed on the city screen: left as it is" "$WORK/err" || fail "an older home: $(cat "$WORK/err")"

# A home made from tz 2025b, then the tz database 2026f, in which RABAT can be kept and the
# list renumbers every city after it: VANCOUVER, which the user left alone, gets -7 for good
# (from the moment of the fixture's last change of America/Vancouver, which zdump tells);
# TORONTO, changed by the user, stays; the slots show the cities they showed (the last one
# ZURICH, whose number the newer list moves); RABAT is named as one to add; MILAN, which the
# newer list gives up, stays in the home.
TZDIR="$OLDER" TZ=America/Vancouver "$WORK/bin/tlv" --home "$WORK/new" </dev/null >/dev/null 2>&1 || true
toronto=$(grep -P "\tTORONTO$" "$WORK/new/cityzone.zones" | cut -f1)
set_words "$WORK/new/cityzone.db" "$toronto" 3 2 1 2 0 11 1 1 3 0
python3 - "$WORK/new/cityzone.db" <<'PY'
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
names = [data[42 + 44 * i + 23:42 + 44 * i + 43].decode("ascii").strip() for i in range(250)]
data[40:42] = struct.pack("<h", names.index("ZURICH") + 1)
open(path, "wb").write(data)
PY
world_names() { "$WORK/bin/tlv" --home "$WORK/new" --world --at "2027-01-15 12:00" | cut -c1-21; }
slots_before=$(world_names)
[[ $(echo "$slots_before" | tail -1) == "ZURICH"* ]] || fail "the last slot: $slots_before"
TZDIR="$NEWER" "$WORK/bin/tlv" --home "$WORK/new" --update-cities >"$WORK/out" 2>"$WORK/err" ||
    fail "--update-cities under a newer tz database: $(cat "$WORK/err")"
mst_since=$(last_change "$NEWER/America/Vancouver")
grep -qF "VANCOUVER (America/Vancouver): -8.00, daylight time from the second Sunday of March 02:00 to the first Sunday of November 02:00 -> -7.00, no daylight time, its zone's rule from $mst_since" "$WORK/out" ||
    fail "VANCOUVER: $(cat "$WORK/out")"
grep -qF "RABAT (Africa/Casablanca) could now be added: +0.00, no daylight time" "$WORK/out" ||
    fail "RABAT: $(cat "$WORK/out")"
grep -qF "TORONTO was changed on the city screen: left as it is" "$WORK/err" || fail "TORONTO: $(cat "$WORK/err")"
# Only what the tz database changed: VANCOUVER, EDMONTON's city and HAVANA at most.
[[ $(grep -c -- "->" "$WORK/out") -le 3 ]] || fail "too many cities changed: $(cat "$WORK/out")"
[[ $(world_names) == "$slots_before" ]] || fail "the slots moved: $(world_names)"
"$WORK/bin/tlv" --home "$WORK/new" --world --at "2027-01-15 12:00" | grep -q "^VANCOUVER .*-7$" ||
    fail "VANCOUVER's time: $("$WORK/bin/tlv" --home "$WORK/new" --world --at "2027-01-15 12:00" | head -1)"
"$WORK/bin/tlv" --home "$WORK/new" --changes 2027 milan >/dev/null || fail "MILAN left the home's file"
# And the next run finds nothing more to change.
TZDIR="$NEWER" "$WORK/bin/tlv" --home "$WORK/new" --update-cities >"$WORK/out" 2>"$WORK/err"
! grep -q -- "->" "$WORK/out" || fail "a second run under the newer tz database: $(cat "$WORK/out")"
echo "update cities: ok"
