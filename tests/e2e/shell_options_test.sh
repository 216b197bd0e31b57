# tlv --world and tlv --changes through the real program, in a pipe: the world clock's worked
# example on a small city file, every daylight-saving city of the built file against the tz
# database (Python's zoneinfo), and every error: a line on standard error, a status of its own,
# nothing on standard output and no file written.
source "$(dirname "$0")/lib.sh" "$1"
TLV="$BUILD/tlv"
# The homes this test makes come from the tests' own tz database at a moment of its year,
# whatever the machine's tz release and date.
export TZDIR="$BUILD/tests/test-tz-2025b"
export TLV_NOW="$(release_year "$TZDIR")-12-01 12:00:00"

# A city file of our own: the home city at -5 on standard time and the cities of the worked
# example (+5.50 without daylight time, -3.50 and 0 on standard time in January, and a southern
# city, Sydney's rule, in its summer).
SMALL="$WORK/small"
mkdir -p "$SMALL"
python3 - "$SMALL/cityzone.db" <<'PY'
import struct, sys
us = (3, 2, 1, 2, 0, 11, 1, 1, 2, 0)
eu = (3, 5, 1, 1, 0, 10, 5, 1, 2, 0)
au = (10, 1, 1, 2, 0, 4, 1, 1, 3, 0)
none = (4, 1, 1, 2, 0, 10, 5, 1, 2, 0)
cities = [("HOME CITY", -500, b"Y", us), ("BOMBAY", 550, b"N", none),
          ("ST JOHN'S", -350, b"Y", (3, 2, 1, 2, 0, 11, 1, 1, 2, 0)),
          ("LONDON", 0, b"Y", eu), ("SYDNEY", 1000, b"Y", au)]
slots = [1, 2, 3, 4, 5] + [1] * 16
data = struct.pack("<21h", *slots)
for n in range(250):
    name, offset, observe, rule = cities[n] if n < len(cities) else ("", 0, b"N", none)
    data += struct.pack("<10hh", *rule, offset) + observe + name.encode().ljust(20) + b"\0"
open(sys.argv[1], "wb").write(data[:11041])
PY
# (In the home city's own zone: --world says when the machine's zone is another.)
export TZ='EST5EDT,M3.2.0,M11.1.0'
out=$(cd "$SMALL" && "$TLV" --world --at "1992-01-25 10:15" 2>"$WORK/err" | cat)
[[ ! -s $WORK/err ]] || fail "--world wrote to standard error: $(cat "$WORK/err")"
[[ $(cd "$SMALL" && TZ=UTC "$TLV" --world --at "1992-01-25 10:15" 2>&1 >/dev/null) == \
   "tlv: --world: the home city HOME CITY is at -"?":00 now, this machine's zone (UTC) at +0:00: "* ]] ||
    fail "--world in another zone than the home city's said nothing"
expect_line() {  # expect_line <number> <text>
    [[ "$(sed -n "$1p" <<<"$out")" == "$2" ]] || fail "--world line $1: '$(sed -n "$1p" <<<"$out")', not '$2'"
}
expect_line 1 "HOME CITY             10:15 AM Sat Jan 25  -5"
expect_line 2 "BOMBAY                08:45 PM Sat Jan 25  +5½"
expect_line 3 "ST JOHN'S             11:45 AM Sat Jan 25  -3½"
expect_line 4 "LONDON                03:15 PM Sat Jan 25  +0"
expect_line 5 "SYDNEY              ☼ 02:15 AM Sun Jan 26 +10"
[[ $(wc -l <<<"$out") == 21 ]] || fail "--world gave $(wc -l <<<"$out") lines, not 21"
grep -q $'\e' <<<"$out" && fail "--world wrote an escape sequence"
grep -q ' $' <<<"$out" && fail "--world left trailing blanks"
[[ $(cd "$SMALL" && ls -A) == cityzone.db ]] || fail "--world wrote a file"

# --changes for every city of the built file that observes daylight time, against the tz
# database the file was built from (Python's zoneinfo on the folder the report names), in the
# first year in which every such city's rule governs from its start (the report says from when
# each does: HAVANA's only from 2027-03-14 under 2026f).
report_field() { awk -F '\t' -v kind="$1" -v n="$2" '$1 == kind {print $n}' "$BUILD/cityzone.report"; }
zoneinfo=$(report_field release 3)
year=$(awk -F '\t' '$1 == "release" {year = $4} $1 == "city" && $5 == "DST" && $7 != "" {
    since = substr($7, 1, 4) + 1; if (since > year) year = since} END {print year}' "$BUILD/cityzone.report")
mapfile -t zones < <(awk -F '\t' '$1 == "city" && $5 == "DST" {print $6}' "$BUILD/cityzone.report")
mapfile -t names < <(awk -F '\t' '$1 == "city" && $5 == "DST" {print $3}' "$BUILD/cityzone.report")
((${#names[@]} > 20)) || fail "too few daylight-saving cities in the report"
(cd "$BUILD/home" && "$TLV" --changes "$year" "${names[@]}" >"$WORK/changes" 2>/dev/null) ||
    fail "--changes failed"
python3 - "$WORK/changes" "$zoneinfo" "$year" "${zones[@]}" <<'PY' || fail "--changes disagrees with the tz database"
import sys, re, zoneinfo
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo
lines = open(sys.argv[1]).read().splitlines()[1:]  # the first line is LOCAL
zoneinfo.reset_tzpath([sys.argv[2]])
year = int(sys.argv[3])
zones = sys.argv[4:]
assert len(lines) == len(zones), (len(lines), len(zones))
bad = 0
for line, zone in zip(lines, zones):
    z = ZoneInfo(zone)
    # The moments of the year when the zone's daylight flag changes, in UTC, to the minute.
    t, step, changes = datetime(year, 1, 1, tzinfo=timezone.utc), timedelta(minutes=15), []
    before = t.astimezone(z).dst() != timedelta(0)
    while t.year == year:
        now = (t + step).astimezone(z).dst() != timedelta(0)
        if now != before:
            lo, hi = t, t + step
            while hi - lo > timedelta(minutes=1):
                mid = lo + (hi - lo) / 2
                if (mid.astimezone(z).dst() != timedelta(0)) == before: lo = mid
                else: hi = mid
            changes.append(("daylight" if now else "standard", hi.strftime("%Y-%m-%d %H:%M")))
            before = now
        t += step
    ours = re.findall(r"(daylight|standard) from \S+ \S+ \(UTC (\S+ \S+)\)", line)
    # A zone whose winter is its daylight time in tz terms (Dublin) has its flags the other way.
    if zone == "Europe/Dublin":
        changes = [("standard" if w == "daylight" else "daylight", m) for w, m in changes]
    if ours != changes:
        bad += 1
        print(f"{zone}: ours {ours}, tz {changes}", file=sys.stderr)
sys.exit(1 if bad else 0)
PY
(cd "$BUILD/home" && "$TLV" --changes 2026 sydney) >"$WORK/changes"
grep -q "^SYDNEY  *standard from 2026-04-05 03:00 (UTC 2026-04-04 16:00), daylight from 2026-10-04 02:00" \
    "$WORK/changes" || fail "a southern city does not show the change back first"
(cd "$BUILD/home" && "$TLV" --changes 2026 tokyo) | grep -q "^TOKYO  *does not observe daylight-saving time$" ||
    fail "a city without daylight time is not said so"

# Errors: one line on standard error, a status of its own, nothing else anywhere.
# What the folder holds: each entry with its size and the time it was last written.
contents() { find "$1" -mindepth 1 -printf '%P %s %T@\n' | sort; }
expect_error() {  # expect_error <status> <message> <arguments...>
    local status=$1 message=$2; shift 2
    local before; before=$(contents "$SMALL")
    set +e
    (cd "$SMALL" && "$TLV" "$@" >"$WORK/out" 2>"$WORK/err")
    local got=$?
    set -e
    [[ $got == "$status" ]] || fail "tlv $*: status $got, not $status"
    [[ ! -s $WORK/out ]] || fail "tlv $*: wrote to standard output"
    [[ $(wc -l <"$WORK/err") == 1 ]] && grep -qF -- "$message" "$WORK/err" ||
        fail "tlv $*: standard error says '$(cat "$WORK/err")'"
    [[ "$(contents "$SMALL")" == "$before" ]] || fail "tlv $*: changed the folder"
}
for at in "1992-1-25 10:15" "1992-02-30 10:00" "1992-01-25 24:00" "1800-01-01 00:00" "now" ""; do
    expect_error 65 "is no moment" --world --at "$at"
done
expect_error 66 'no city named "ATLANTIS"' --changes 2026 london ATLANTIS
expect_error 67 "outside the calendar's 1901-2099" --changes 2100
expect_error 67 "outside the calendar's 1901-2099" --changes 1900
set +e
"$TLV" --changes --at x >"$WORK/out" 2>"$WORK/err"
[[ $? == 64 && ! -s $WORK/out ]] || fail "an option --changes does not have is not refused"
set -e
grep -q "no such option: --at" "$WORK/err" || fail "no usage error: $(cat "$WORK/err")"

# A city file missing or unreadable: status 66 and one line, nothing on standard output, no
# file made; a damaged (short) one: a one-line warning, the lines, status 0.
mkdir -p "$WORK/empty" "$WORK/locked" "$WORK/short"
cp "$BUILD/home/cityzone.db" "$WORK/locked/cityzone.db"
chmod 000 "$WORK/locked/cityzone.db"
head -c 5000 "$BUILD/home/cityzone.db" >"$WORK/short/cityzone.db"
# Root reads any file: the unreadable case runs without the rights that override permissions.
unprivileged=()
command -v setpriv >/dev/null 2>&1 && unprivileged=(setpriv --bounding-set=-dac_override,-dac_read_search --)
for option in --world --changes; do
    for case in "empty:there is no city file $WORK/empty/cityzone.db: the working directory is no home (give --home DIR, or start tlv --home once)" \
        "locked:the city file $WORK/locked/cityzone.db cannot be read: permission denied"; do
        folder=$WORK/${case%%:*} message=${case#*:}
        set +e
        (cd "$folder" && HOME="$WORK/user" XDG_DATA_HOME= "${unprivileged[@]}" "$TLV" $option >"$WORK/out" 2>"$WORK/err")
        got=$?
        set -e
        [[ $got == 66 && ! -s $WORK/out ]] || fail "tlv $option in ${case%%:*}: status $got"
        [[ $(cat "$WORK/err") == "tlv: $option: $message" ]] || fail "tlv $option: $(cat "$WORK/err")"
    done
    (cd "$WORK/short" && "$TLV" $option >"$WORK/out" 2>"$WORK/err") ||
        fail "tlv $option with a short city file failed"
    # (--changes warns about the missing rules file too.)
    grep -q "^tlv: warning: The city file was incomplete" "$WORK/err" ||
        fail "no warning: $(cat "$WORK/err")"
    [[ -s $WORK/out ]] || fail "tlv $option with a short city file printed nothing"
done
[[ -z $(ls -A "$WORK/empty") ]] || fail "the text options wrote into an empty folder"
# Names and moments as people write them, options in any order, messages that say what is
# wrong. A home folder whose home city is NEW YORK (its clocks skip 02:00-03:00 on 2026-03-08).
NY="$WORK/ny"
TZ=America/New_York HOME="$WORK/user" "$TLV" --home "$NY" </dev/null >/dev/null 2>&1 || true
[[ $("$TLV" --world --home "$NY" --at "2026-03-08 03:00" | head -1) == "NEW YORK"* ]] ||
    fail "--home after --world: $("$TLV" --world --home "$NY" --at "2026-03-08 03:00" 2>&1 | head -1)"
names=$("$TLV" --home "$NY" --changes 2026 'São Paulo' 'zürich' "N’DJAMENA" 'sao  paulo' reykj \
    london LONDON 2>/dev/null | cut -c1-21 | tr -s ' ' | sed 's/ $//')
[[ $names == $'LOCAL\nSAO PAULO\nZURICH\nN\'DJAMENA\nREYKJAVIK\nLONDON' ]] ||
    fail "names as people write them: $names"
while IFS='|' read -r status message words; do
    set +e
    # shellcheck disable=SC2086
    eval "\"\$TLV\" --home \"\$NY\" $words" >"$WORK/out" 2>"$WORK/err"
    got=$?
    set -e
    [[ $got == "$status" && ! -s $WORK/out ]] || fail "tlv $words: status $got, not $status"
    grep -qF -- "$message" "$WORK/err" || fail "tlv $words: $(cat "$WORK/err")"
done <<'TABLE'
66|"san" starts more than one city's name: SAN FRANCISCO, SAN JOSE|--changes 2026 san
65|2026-03-08 02:30 does not exist in NEW YORK: its clocks go from 02:00 to 03:00|--world --at "2026-03-08 02:30"
65|2026-03-08 02:00 does not exist in NEW YORK|--world --at "2026-03-08 02:00"
67|the year 4294969322 is outside the calendar's 1901-2099|--changes 4294969322
64|the moment is missing: --at "YYYY-MM-DD HH:MM"|--world --at
TABLE

# The first minute after a skipped hour exists, wherever the change lies in the day (LONDON
# and LISBON skip 01:00-02:00, DUBLIN too, EASTER ISLAND 22:00-23:00 on a Saturday).
for home in "Europe/London|2026-03-29 02:00|2026-03-29 01:30" "Europe/Lisbon|2026-03-29 02:00|2026-03-29 01:00" \
    "Europe/Dublin|2026-03-29 02:00|2026-03-29 01:59" "Pacific/Easter|2026-09-05 23:00|2026-09-05 22:00"; do
    IFS='|' read -r zone exists skipped <<<"$home"
    folder="$WORK/home-${zone//\//-}"
    TZ=$zone HOME="$WORK/user" "$TLV" --home "$folder" </dev/null >/dev/null 2>&1 || true
    TZ=$zone "$TLV" --home "$folder" --world --at "$exists" >/dev/null 2>"$WORK/err" ||
        fail "$zone: --world --at \"$exists\" refused: $(cat "$WORK/err")"
    if TZ=$zone "$TLV" --home "$folder" --world --at "$skipped" >/dev/null 2>"$WORK/err"; then
        fail "$zone: --world --at \"$skipped\" taken, though its clocks skip it"
    fi
    grep -q "does not exist" "$WORK/err" || fail "$zone: $(cat "$WORK/err")"
done

# In the hour that the change back repeats (01:00-02:00 in New York on 2026-11-01), the Linux
# clock knows which pass it is: the world clock follows it (first pass daylight time, second
# standard), and LONDON shows the real moment on both. (The moment is TLV_NOW's, so that the
# sanitizer build, which libfaketime cannot run beside, takes it too.)
# A computer on another zone's clock (Chicago's second pass, 07:30 UTC) says nothing of New
# York's passes: its 01:30 is the first pass there.
for pass in "2026-11-01 05:30:00|NEW YORK ☼ 01:30 AM|LONDON 05:30 AM|America/New_York" \
    "2026-11-01 06:30:00|NEW YORK 01:30 AM|LONDON 06:30 AM|America/New_York" \
    "2026-11-01 07:30:00|NEW YORK ☼ 01:30 AM|LONDON 05:30 AM|America/Chicago"; do
    IFS='|' read -r utc home london zone <<<"$pass"
    world=$(TZ=$zone TLV_NOW=$utc "$TLV" --home "$NY" --world 2>/dev/null | tr -s ' ')
    grep -qF "$home" <<<"$world" || fail "at $utc UTC: $(head -1 <<<"$world"), not $home"
    grep -qF "$london" <<<"$world" || fail "at $utc UTC: $(grep LONDON <<<"$world"), not $london"
done

# Under an ISO-8859-1 locale the text is Latin-1, as the screen would be: the sun mark, which
# Latin-1 lacks, becomes "*", and no UTF-8 is written.
if localedef -i en_US -f ISO-8859-1 "$WORK/locales/en_US.ISO-8859-1" >/dev/null 2>&1 ||
    { mkdir -p "$WORK/locales" && localedef -i en_US -f ISO-8859-1 "$WORK/locales/en_US.ISO-8859-1" >/dev/null 2>&1; }; then
    LOCPATH="$WORK/locales" LC_ALL=en_US.ISO-8859-1 "$TLV" --home "$NY" --world --at "2026-07-01 12:00" >"$WORK/latin1"
    ! grep -q $'\xe2\x98\xbc' "$WORK/latin1" || fail "UTF-8 under a Latin-1 locale"
    grep -qE '^NEW YORK +\* 12:00 PM' "$WORK/latin1" || fail "no stand-in for the sun: $(head -1 "$WORK/latin1")"
fi

# Output that cannot be written is no success: status 1 and a line on standard error.
if [[ -w /dev/full ]]; then
    for words in --help --version -V --world "--changes 2026"; do
        set +e
        # shellcheck disable=SC2086
        (cd "$BUILD/home" && "$TLV" $words >/dev/full 2>"$WORK/err")
        got=$?
        set -e
        [[ $got == 1 ]] || fail "tlv $words >/dev/full: status $got"
        grep -q "cannot write to standard output" "$WORK/err" || fail "tlv $words >/dev/full: $(cat "$WORK/err")"
    done
fi
echo "shell options: ok"
