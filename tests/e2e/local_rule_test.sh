# The local rule (localdst.db) through the real program, with the tests' own tz database
# (2025b, compiled by zic) and set moments: a zone without daylight time is kept whatever its
# offset, a rule of two equal moments ("never") skips and repeats no hour anywhere, and where
# the default rule governs (no localdst.db) or a refused rule leaves the old one, a line names
# the rule that governs and how to choose one.
source "$(dirname "$0")/lib.sh" "$1"
export XDG_DATA_HOME= HOME="$WORK/user"
export TZDIR="$BUILD/tests/test-tz-2025b"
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

# No localdst.db: --changes' LOCAL line says the default rule is shown, and one line on
# standard error names it and the steps that choose one.
rm -f "$DIR/localdst.db"
"$TLV" --home "$DIR" --changes 2027 >"$WORK/out" 2>"$WORK/err"
[[ $(head -1 "$WORK/out") == "LOCAL                daylight from 2027-04-04 02:00, standard from 2027-10-31 02:00 (the default rule: no localdst.db)" ]] ||
    fail "--changes without localdst.db: $(head -1 "$WORK/out")"
[[ $(cat "$WORK/err") == "tlv: warning: no rules file localdst.db: the default rule (first Sunday of April 02:00 to last Sunday of October 02:00) governs; tlv --set-rule ZONE|CITY, or the rules screen (5 in the menu), chooses one" ]] ||
    fail "--changes without localdst.db: $(cat "$WORK/err")"
# A refused rule leaves what governed: the default rule, or the file's own.
governs() {  # <zone>: the tail of the refusal's one line
    set +e
    "$TLV" --home "$DIR" --set-rule "$1" >/dev/null 2>"$WORK/err"
    local status=$?
    set -e
    [[ $status == 65 && $(wc -l <"$WORK/err") == 1 ]] || fail "--set-rule $1: $status $(cat "$WORK/err")"
    sed 's/.*; nothing written: //' "$WORK/err"
}
[[ $(governs Australia/Lord_Howe) == "the default rule (first Sunday of April 02:00 to last Sunday of October 02:00) governs; another zone or city, or the rules screen (5 in the menu), chooses another" ]] ||
    fail "a refusal without localdst.db: $(cat "$WORK/err")"
[[ ! -e $DIR/localdst.db ]] || fail "a refusal wrote localdst.db"
"$TLV" --home "$DIR" --set-rule Europe/Warsaw >/dev/null
[[ $(governs Antarctica/Troll) == "localdst.db's rule (last Sunday of March 02:00 to last Sunday of October 03:00) governs; another zone or city, or the rules screen (5 in the menu), chooses another" ]] ||
    fail "a refusal over Warsaw's rule: $(cat "$WORK/err")"
# A new home whose zone's rule the file cannot hold: one line says so and which rule governs.
TZ=Australia/Lord_Howe "$TLV" --home "$WORK/lord_howe" </dev/null >/dev/null 2>"$WORK/err" || true
[[ ! -e $WORK/lord_howe/localdst.db ]] || fail "Lord Howe's home got a localdst.db"
[[ $(grep -c 'governs the rules screen, --changes and ZONE-FIX' "$WORK/err") == 1 ]] ||
    fail "a new home in Lord Howe: $(cat "$WORK/err")"
grep -qxF "tlv: --home: the rule of Australia/Lord_Howe cannot be kept in localdst.db: daylight time of 30 minutes; so the default rule (first Sunday of April 02:00 to last Sunday of October 02:00) governs the rules screen, --changes and ZONE-FIX: tlv --set-rule ZONE|CITY, or the rules screen (5 in the menu), chooses one" "$WORK/err" ||
    fail "a new home in Lord Howe: $(cat "$WORK/err")"
# A home whose rule was written says nothing of the local rule.
TZ=Europe/Warsaw "$TLV" --home "$WORK/warsaw" </dev/null >/dev/null 2>"$WORK/err" || true
[[ -f $WORK/warsaw/localdst.db ]] || fail "a new home in Warsaw got no localdst.db"
! grep -q 'localdst.db\|default rule' "$WORK/err" || fail "a new home in Warsaw: $(cat "$WORK/err")"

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
