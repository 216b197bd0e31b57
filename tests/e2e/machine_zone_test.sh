# The user's zone found as the C library finds it, and a new home made from the tz database
# the machine has: run in a private mount namespace (root only; skipped elsewhere) in which a
# tz database newer than the package's (VANCOUVER -7 for good, RABAT kept) lies over
# /usr/share/zoneinfo and /etc is a copy whose localtime and timezone each case sets.
# Every home is made at a moment of that tz database's year (TLV_NOW), whatever today's date.
source "$(dirname "$0")/lib.sh" "$1"
NEWER="$BUILD/tests/test-tz-2026f"
[[ -d $NEWER ]] || { echo "no newer tz database in $NEWER"; exit 1; }
export TLV_NOW="$(release_year "$NEWER")-12-01 12:00:00"
if [[ $(id -u) != 0 ]] || ! unshare -m --propagation private true 2>/dev/null; then
    echo "skipped: needs root and private mount namespaces"
    exit 77
fi
mkdir -p "$WORK/bin" "$WORK/share" "$WORK/etc"
cp "$BUILD/tlv" "$WORK/bin/tlv"
cp -r "$BUILD/share/tolvane" "$WORK/share/tolvane"
cp -a /etc/. "$WORK/etc/"

# case: name | localtime (link:ZONE, copy:ZONE or none) | /etc/timezone | TZ (unset: -) |
#       the home city's --world line (a pattern) | a line standard error must hold ("" none)
while IFS='|' read -r name localtime timezone tz home said; do
    folder="$WORK/home-$name"
    rm -f "$WORK/etc/localtime" "$WORK/etc/timezone"
    case $localtime in
        link:*) ln -s "/usr/share/zoneinfo/${localtime#link:}" "$WORK/etc/localtime" ;;
        copy:*) cp "$NEWER/${localtime#copy:}" "$WORK/etc/localtime" ;;
    esac
    [[ -z $timezone ]] || echo "$timezone" >"$WORK/etc/timezone"
    env=(env -u TZ -u TZDIR)
    [[ $tz == - ]] || env=(env -u TZDIR "TZ=$tz")
    set +e
    unshare -m --propagation private bash -c '
        mount --bind "$1" /usr/share/zoneinfo && mount --bind "$2" /etc || exit 99
        shift 2
        "$@"' _ "$NEWER" "$WORK/etc" \
        "${env[@]}" HOME="$WORK/user" XDG_DATA_HOME= "$WORK/bin/tlv" --home "$folder" \
        </dev/null >/dev/null 2>"$WORK/err"
    got=$?
    set -e
    [[ $got != 99 ]] || fail "$name: the namespace could not be set up"
    [[ -f $folder/cityzone.db ]] || fail "$name: no home made ($(cat "$WORK/err"))"
    line=$("$WORK/bin/tlv" --home "$folder" --world --at "2027-01-15 12:00" | head -1)
    # shellcheck disable=SC2053
    [[ $line == $home ]] || fail "$name: the home city's line is \"$line\", not \"$home\" ($(cat "$WORK/err"))"
    if [[ -n $said ]]; then
        grep -qF -- "$said" "$WORK/err" || fail "$name: standard error lacks \"$said\": $(cat "$WORK/err")"
    else
        ! grep -v "must be a terminal" "$WORK/err" | grep -q "^tlv: " ||
            fail "$name: standard error: $(cat "$WORK/err")"
    fi
    # HAVANA's record is right only from its summer of 2027 in this tz database: said only to
    # the user whose world clock shows HAVANA.
    [[ $line == HAVANA* ]] || ! grep -q HAVANA "$WORK/err" || fail "$name: HAVANA named: $(cat "$WORK/err")"
    echo "$name: $line"
done <<'TABLE'
link|link:America/Vancouver||-|VANCOUVER *12:00 PM Fri Jan 15  -7|
copy with timezone|copy:America/Vancouver|America/Vancouver|-|VANCOUVER *12:00 PM Fri Jan 15  -7|
copy alone|copy:America/Vancouver||-|* 12:00 PM Fri Jan 15  -7|
copy of Tokyo alone|copy:Asia/Tokyo||-|* 12:00 PM Fri Jan 15  +9|
no localtime|none||-|UTC *12:00 PM Fri Jan 15  +0|taken as UTC
empty TZ|link:America/Vancouver|||UTC *12:00 PM Fri Jan 15  +0|
TZ with colon|link:Asia/Tokyo||:America/Vancouver|VANCOUVER *12:00 PM Fri Jan 15  -7|
TZ string|link:Asia/Tokyo||CET-1CEST,M3.5.0,M10.5.0/3|* 12:00 PM Fri Jan 15  +1|
TZ nothing reads|link:Asia/Tokyo||Atlantis/Nowhere|UTC *12:00 PM Fri Jan 15  +0|neither a zone
Havana|link:America/Havana||-|HAVANA *12:00 PM Fri Jan 15  -5|HAVANA (America/Havana): its record keeps the zone's rule, which governs from 2027-03-14
TABLE

# A copied localtime gives a home city of that clock, and the rule that goes with it.
[[ $("$WORK/bin/tlv" --home "$WORK/home-copy alone" --changes 2027 | head -1) == \
   "LOCAL                no daylight-saving time in 2027" ]] || fail "copy alone: the local rule"
[[ $("$WORK/bin/tlv" --home "$WORK/home-TZ string" --changes 2027 | head -1) == \
   "LOCAL                daylight from 2027-03-28 02:00, standard from 2027-10-31 03:00" ]] ||
    fail "TZ string: the local rule"
# The home's cities are the machine's: RABAT is there, MILAN gave way.
"$WORK/bin/tlv" --home "$WORK/home-link" --changes 2027 rabat >/dev/null || fail "no RABAT"
! "$WORK/bin/tlv" --home "$WORK/home-link" --changes 2027 milan >/dev/null 2>&1 || fail "MILAN stayed"
# --world says once when the home city's record does not keep the machine's zone now: tz 2025b
# still has Vancouver at -8.
TZDIR="$BUILD/tests/test-tz-2025b" TZ=America/Vancouver "$WORK/bin/tlv" --home "$WORK/home-link" --world >/dev/null 2>"$WORK/err"
[[ $(grep -c "the home city VANCOUVER is at -7:00 now, this machine's zone (America/Vancouver) at -8:00" "$WORK/err") == 1 ]] ||
    fail "--world did not say the home city is out: $(cat "$WORK/err")"
TZDIR="$NEWER" TZ=America/Vancouver "$WORK/bin/tlv" --home "$WORK/home-link" --world >/dev/null 2>"$WORK/err"
[[ ! -s $WORK/err ]] || fail "--world under the zone's own data: $(cat "$WORK/err")"
echo "machine zone: ok"
