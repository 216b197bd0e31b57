# tlv --set-rule ZONE|CITY|TZ-STRING writes localdst.db with the zone's (or the city's, or the
# string's) current rule, keeping the record's other bytes; a zone without daylight time gets
# the rule that says so; a rule the file cannot hold is refused (65), an unknown name too
# (66), and nothing is written then. A new --home folder starts from the user's own rule.
source "$(dirname "$0")/lib.sh" "$1"
export XDG_DATA_HOME= HOME="$WORK/user"
DIR="$WORK/home"
cp -r "$BUILD/home" "$DIR"
rm -f "$DIR/localdst.db"

# A rules file whose reserved bytes are the user's: they stay.
python3 - "$DIR/localdst.db" <<'PY'
import struct, sys
marker = b"\r\n\x1a\xff"
record = b"Q" * 377 + marker + struct.pack("<10h", 4, 1, 1, 2, 0, 10, 5, 1, 2, 0) + marker + b"R" * 12 + marker + b"S" * 115
open(sys.argv[1], "wb").write(record)
PY
reserved() { python3 -c "import sys; b=open(sys.argv[1],'rb').read(); print(b[:377]+b[405:417]+b[421:])" "$DIR/localdst.db"; }
kept=$(reserved)

# name, status, the LOCAL line of 2027 after it (for a refusal: the one before it).
while IFS='|' read -r name status line; do
    before=$(cat "$DIR/localdst.db" | od -An -tx1)
    set +e
    "$BUILD/tlv" --home "$DIR" --set-rule $name >"$WORK/out" 2>"$WORK/err"
    got=$?
    set -e
    [[ $got == "$status" ]] || fail "--set-rule $name: status $got, not $status ($(cat "$WORK/err"))"
    if [[ $status != 0 ]]; then
        [[ $(wc -l <"$WORK/err") == 1 && ! -s $WORK/out ]] || fail "--set-rule $name: $(cat "$WORK/err")"
        [[ $(od -An -tx1 <"$DIR/localdst.db") == "$before" ]] || fail "--set-rule $name wrote"
    fi
    local_line=$("$BUILD/tlv" --home "$DIR" --changes 2027 2>/dev/null | head -1)
    [[ $local_line == "LOCAL                $line" ]] || fail "--set-rule $name: $local_line"
    [[ $(reserved) == "$kept" ]] || fail "--set-rule $name changed the reserved bytes"
    echo "--set-rule $name: $status"
done <<'TABLE'
America/Detroit|0|daylight from 2027-03-14 02:00, standard from 2027-11-07 02:00
Australia/Hobart|0|standard from 2027-04-04 03:00, daylight from 2027-10-03 02:00
Atlantic/Canary|0|daylight from 2027-03-28 01:00, standard from 2027-10-31 02:00
Asia/Novosibirsk|0|no daylight-saving time in 2027
Atlantic/Canary|0|daylight from 2027-03-28 01:00, standard from 2027-10-31 02:00
Asia/Kathmandu|0|no daylight-saving time in 2027
Australia/Lord_Howe|65|no daylight-saving time in 2027
Etc/GMT+12|0|no daylight-saving time in 2027
UTC|0|no daylight-saving time in 2027
Atlantis|66|no daylight-saving time in 2027
../../../etc/passwd|66|no daylight-saving time in 2027
new york|0|daylight from 2027-03-14 02:00, standard from 2027-11-07 02:00
tokyo|0|no daylight-saving time in 2027
Sydney|0|standard from 2027-04-04 03:00, daylight from 2027-10-03 02:00
CET-1CEST,M3.5.0,M10.5.0/3|0|daylight from 2027-03-28 02:00, standard from 2027-10-31 03:00
CET-1CEST,M13.5.0,M10.5.0/3|65|daylight from 2027-03-28 02:00, standard from 2027-10-31 03:00
XST3XDT,J60,J300|65|daylight from 2027-03-28 02:00, standard from 2027-10-31 03:00
AAA99999999999999BBB|65|daylight from 2027-03-28 02:00, standard from 2027-10-31 03:00
TABLE

# A refusal gives its reason, the file's own text escaped.
set +e
"$BUILD/tlv" --home "$DIR" --set-rule 'CET-1CEST,M13.5.0,M10.5.0/3' 2>"$WORK/err" >/dev/null
set -e
grep -q 'a month outside 1-12' "$WORK/err" || fail "--set-rule M13: no reason given: $(cat "$WORK/err")"
set +e
"$BUILD/tlv" --home "$DIR" --set-rule $'EST5\e[2J' 2>"$WORK/err" >/dev/null
set -e
! grep -q $'\e' "$WORK/err" && grep -q 'x1B' "$WORK/err" || fail "--set-rule: escape not shown escaped"

# A new home folder takes the user's rule; a zone without daylight time gets the rule that
# says so.
TZ=Europe/Warsaw "$BUILD/tlv" --home "$WORK/warsaw" </dev/null >/dev/null 2>&1 || true
[[ $("$BUILD/tlv" --home "$WORK/warsaw" --changes 2027 | head -1) == \
   "LOCAL                daylight from 2027-03-28 02:00, standard from 2027-10-31 03:00" ]] ||
    fail "a new home folder in Warsaw: $("$BUILD/tlv" --home "$WORK/warsaw" --changes 2027 | head -1)"
TZ=Asia/Tokyo "$BUILD/tlv" --home "$WORK/tokyo" </dev/null >/dev/null 2>&1 || true
[[ $("$BUILD/tlv" --home "$WORK/tokyo" --changes 2027 | head -1) == \
   "LOCAL                no daylight-saving time in 2027" ]] || fail "a new home folder in Tokyo"
# A city's rule comes from its zone in the tz database (the home's zone list names it), not from
# its record: a record made from another tz database does not decide.
NEWER="$BUILD/tests/test-tz-2026f" OLDER="$BUILD/tests/test-tz-2025b"
TZDIR="$NEWER" TZ=America/Vancouver "$BUILD/tlv" --home "$WORK/vancouver" </dev/null >/dev/null 2>&1 || true
[[ $(TZDIR="$OLDER" "$BUILD/tlv" --home "$WORK/vancouver" --set-rule vancouver) == \
   "LOCAL                daylight from "* ]] || fail "--set-rule vancouver under tz 2025b"
[[ $(TZDIR="$NEWER" "$BUILD/tlv" --home "$WORK/vancouver" --set-rule vancouver) == \
   "LOCAL                no daylight-saving time in "* ]] || fail "--set-rule vancouver under TZDIR"
echo "set rule: ok"
