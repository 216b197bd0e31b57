# tlv --update-cities brings the cities of a city file up to today's tz database where the
# user has not changed their records: a record still as the package shipped it but with an
# outdated rule (a package built from an older tzdata) is rewritten and printed; one the user
# changed is left and named on standard error; every other byte stays.
source "$(dirname "$0")/lib.sh" "$1"
export XDG_DATA_HOME= HOME="$WORK/user"
# The program as installed, beside data of its own that this test may age.
mkdir -p "$WORK/bin" "$WORK/share"
cp "$BUILD/tlv" "$WORK/bin/tlv"
cp -r "$BUILD/share/tolvane" "$WORK/share/tolvane"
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
# LONDON as an older package shipped it (the old US rule), in both files.
for file in "$WORK/share/tolvane/cityzone.db" "$WORK/home/cityzone.db"; do
    set_words "$file" "$london" 4 1 1 2 0 10 5 1 2 0
done
# PARIS as the user changed it on the city screen.
set_words "$WORK/home/cityzone.db" "$paris" 4 1 1 2 0 9 5 1 3 0
cp "$WORK/home/cityzone.db" "$WORK/before.db"

"$WORK/bin/tlv" --home "$WORK/home" --update-cities >"$WORK/out" 2>"$WORK/err" ||
    fail "--update-cities: $(cat "$WORK/err")"
[[ $(cat "$WORK/out") == "LONDON (Europe/London): offset and rule now as the tz database has them" ]] ||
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
echo "update cities: ok"
