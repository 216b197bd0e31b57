# The local rule (localdst.db) through the real program, with the tests' own tz database
# (2025b, compiled by zic) and set moments: a zone without daylight time is kept whatever its
# offset, and a rule of two equal moments ("never") skips and repeats no hour anywhere.
source "$(dirname "$0")/lib.sh" "$1"
export XDG_DATA_HOME= HOME="$WORK/user"
export TZDIR="$BUILD/tests/test-tz-older"
TLV="$BUILD/tlv"
local_line() { "$TLV" --home "$1" --changes 2027 2>/dev/null | head -1; }

# Zones beyond +13.00 without daylight time: localdst.db holds no offset, and "no
# daylight-saving time" is their rule.
DIR="$WORK/home"
cp -r "$BUILD/home" "$DIR"
for zone in Pacific/Kiritimati '<+14>-14' Etc/GMT-14; do
    rm -f "$DIR/localdst.db"
    "$TLV" --home "$DIR" --set-rule "$zone" >"$WORK/out" 2>"$WORK/err" ||
        fail "--set-rule $zone refused: $(cat "$WORK/err")"
    [[ $(local_line "$DIR") == "LOCAL                no daylight-saving time in 2027" ]] ||
        fail "--set-rule $zone: $(local_line "$DIR")"
done
TZ=Pacific/Kiritimati "$TLV" --home "$WORK/kiritimati" </dev/null >/dev/null 2>&1 || true
[[ -f $WORK/kiritimati/localdst.db ]] || fail "a new home in Kiritimati got no localdst.db"
[[ $(local_line "$WORK/kiritimati") == "LOCAL                no daylight-saving time in 2027" ]] ||
    fail "a new home in Kiritimati: $(local_line "$WORK/kiritimati")"

# TZ strings as the C library reads them: leading zeros, and daylight time without a rule
# taking the tz database's posixrules (none in this one: the United States' rule).
for tz in 'EST5EDT,M3.02.0,M11.1.0' 'EST5EDT,M3.2.00,M11.01.0/02:00' EST5EDT4 'XST3XDT'; do
    "$TLV" --home "$DIR" --set-rule "$tz" >"$WORK/out" 2>"$WORK/err" ||
        fail "--set-rule $tz refused: $(cat "$WORK/err")"
    [[ $(local_line "$DIR") == "LOCAL                daylight from 2027-03-14 02:00, standard from 2027-11-07 02:00" ]] ||
        fail "--set-rule $tz: $(local_line "$DIR")"
done
mkdir -p "$WORK/zoneinfo"
cp "$TZDIR/Europe/London" "$WORK/zoneinfo/posixrules"
TZDIR="$WORK/zoneinfo" "$TLV" --home "$DIR" --set-rule EST5EDT4 >/dev/null 2>"$WORK/err" ||
    fail "--set-rule EST5EDT4 with posixrules refused: $(cat "$WORK/err")"
[[ $(local_line "$DIR") == "LOCAL                daylight from 2027-03-28 01:00, standard from 2027-10-31 02:00" ]] ||
    fail "--set-rule EST5EDT4 with London's posixrules: $(local_line "$DIR")"
# A refusal names the field it refuses.
while IFS='|' read -r tz field; do
    set +e
    "$TLV" --home "$DIR" --set-rule "$tz" >/dev/null 2>"$WORK/err"
    status=$?
    set -e
    [[ $status == 65 ]] || fail "--set-rule $tz: status $status"
    grep -qF "$field" "$WORK/err" || fail "--set-rule $tz: $(cat "$WORK/err")"
done <<'TABLE'
CET-1CEST,M3.5.0/2:60,M10.5.0|minutes outside 0-59 in a change time for the change to daylight time
CET-1CEST,M3.5.0,M10.5.8|a weekday outside 0-6 for the change back
EST25EDT,M3.2.0,M11.1.0|the standard offset beyond 24 hours
TABLE

# NEW YORK's record with a rule of two equal moments (the second Sunday of March at 02:00,
# twice) and in the home slot: no hour of its year is skipped or shown twice.
NEVER="$WORK/never"
cp -r "$BUILD/home" "$NEVER"
python3 - "$NEVER/cityzone.db" <<'PY'
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
for n in range(250):
    at = 42 + 44 * n
    if data[at + 23:at + 43].rstrip(b" ") == b"NEW YORK":
        data[at:at + 20] = struct.pack("<10h", 3, 2, 1, 2, 0, 3, 2, 1, 2, 0)
        data[at + 22] = ord("Y")
        data[0:2] = struct.pack("<h", n + 1)
        break
else:
    sys.exit("no NEW YORK")
open(path, "wb").write(bytes(data))
PY
while IFS='|' read -r at home; do
    "$TLV" --home "$NEVER" --world --at "$at" >"$WORK/out" 2>"$WORK/err" ||
        fail "--world --at $at refused: $(cat "$WORK/err")"
    [[ $(head -1 "$WORK/out" | tr -s ' ') == "$home" ]] ||
        fail "--world --at $at: $(head -1 "$WORK/out")"
done <<'TABLE'
2026-03-08 01:59|NEW YORK 01:59 AM Sun Mar 08 -5
2026-03-08 02:00|NEW YORK 02:00 AM Sun Mar 08 -5
2026-03-08 02:30|NEW YORK 02:30 AM Sun Mar 08 -5
2026-03-08 03:00|NEW YORK 03:00 AM Sun Mar 08 -5
2026-07-01 12:00|NEW YORK 12:00 PM Wed Jul 01 -5
2026-11-01 01:30|NEW YORK 01:30 AM Sun Nov 01 -5
TABLE
# The other cities follow the one UTC moment: an hour on the home clock is an hour in London.
london() { "$TLV" --home "$NEVER" --world --at "$1" 2>/dev/null | grep '^LONDON' | tr -s ' '; }
[[ $(london "2026-03-08 02:30") == "LONDON 07:30 AM Sun Mar 08 +0" ]] ||
    fail "LONDON at 02:30 in NEW YORK: $(london "2026-03-08 02:30")"
[[ $("$TLV" --home "$NEVER" --changes 2026 new york 2>/dev/null | tail -1 | tr -s ' ') == \
   "NEW YORK no daylight-saving time in 2026" ]] || fail "--changes: NEW YORK's rule"
echo "local rule: ok"
