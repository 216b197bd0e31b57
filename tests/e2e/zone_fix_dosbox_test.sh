# ZONE-FIX in DOS, booted again and again: tlv installs into a drive folder and wires ZONE-FIX
# into AUTOEXEC.BAT; DOSBox then boots that folder with the PC clock at chosen moments, each
# boot's clock going on from what the previous run left (a clock moved forward stays
# forward). After AUTOEXEC.BAT the DOS date and time and TZ must show the clock moved once at
# each change, never twice, and TZ following it.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/dosbox_lib.sh"
have_dosbox

DRIVE="$WORK/drive"
install_with_tlv "$DRIVE" TARNWELL
cp "$BUILD/dos/showclk.com" "$DRIVE/SHOWCLK.COM"

# rule <ten words>: localdst.db of the installation with that rule; ZONE-FIX starts afresh.
rule() {
    python3 - "$DRIVE/TARNWELL/localdst.db" "$@" <<'PY'
import struct, sys
marker = b"\r\n\x1a\xff"
words = struct.pack("<10h", *map(int, sys.argv[2:]))
record = b" " * 377 + marker + words + marker + b" " * 12 + marker + b" " * 115
assert len(record) == 536
open(sys.argv[1], "wb").write(record)
PY
    rm -f "$DRIVE"/TARNWELL/ZONE-FIX.DAT
}

# Daylight time from 02:00 on the last Sunday of March to 03:00 on the last Sunday of October:
# 2026-03-29 and 2026-10-25.
rule 3 5 1 2 0 10 5 1 3 0
at "2026-03-20 12:00:10" "2026-03-20 12:00" Standard      # the first run takes the clock as right
at "2026-03-29 01:58:10" "2026-03-29 01:58" Standard
at "2026-03-29 02:00:10" "2026-03-29 03:00" Daylight      # forward, once
later 20 "2026-03-29 03:20" Daylight                      # and never again
at "2026-10-25 02:59:10" "2026-10-25 02:59" Daylight
at "2026-10-25 03:00:40" "2026-10-25 02:00" Standard      # back, once
later 30 "2026-10-25 02:30" Standard                      # in the repeated hour: nothing
later 40 "2026-10-25 03:10" Standard                      # past 03:00 again: nothing
at "2027-05-01 09:00:10" "2027-05-01 10:00" Daylight      # the machine was off for months

# Changes next to midnight move the date: forward from 23:30 on Saturday 2026-03-28, back
# from 00:30 on Sunday 2026-10-25.
rule 3 5 7 23 30 10 5 1 0 30
at "2026-03-28 23:00:10" "2026-03-28 23:00" Standard
at "2026-03-28 23:40:10" "2026-03-29 00:40" Daylight
at "2026-10-25 00:40:10" "2026-10-24 23:40" Standard
later 30 "2026-10-25 00:10" Standard

# PREVIEW.BAT reports and changes nothing.
boot "$DRIVE" "2026-07-01 12:00:10" 'CD \TARNWELL' 'Z:\COMMAND.COM /C PREVIEW.BAT > C:\PREVIEW.TXT' 'CD \'
report=$(tr -d '\r' <"$DRIVE/PREVIEW.TXT")
grep -qF "ZONE-FIX rule: daylight from 2026-03-28 23:30, standard from 2026-10-25 00:30" \
    <<<"$report" || fail "PREVIEW.BAT printed: $report"
grep -qF "The clock shows daylight time: a run now would leave it as it is." <<<"$report" ||
    fail "PREVIEW.BAT printed: $report"
echo "zone-fix in dosbox: ok"
