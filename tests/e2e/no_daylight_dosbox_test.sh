# A zone without daylight time, from --set-rule to ZONE-FIX in DOS: the rules file says so with
# a rule whose two changes are the same moment, which means never. ZONE-FIX then never moves
# a clock on standard time, not even at that moment, and sets a clock that an earlier rule
# left on daylight time back once.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/dosbox_lib.sh"
have_dosbox

DRIVE="$WORK/drive"
install_with_tlv "$DRIVE" TARNWELL
cp "$BUILD/dos/showclk.com" "$DRIVE/SHOWCLK.COM"

line=$(cd "$DRIVE/TARNWELL" && TLV_DRIVE_C="$DRIVE" "$BUILD/tlv" --set-rule Asia/Tokyo)
[[ $line == "LOCAL                no daylight-saving time in "* ]] || fail "--set-rule: $line"

CLOCK=""
at() {
    boot "$DRIVE" "$1" 'C:\SHOWCLK.COM > C:\CLOCK.TXT'
    CLOCK=$(tr -d '\r' <"$DRIVE/CLOCK.TXT")
    [[ ${CLOCK:0:16} == "$2" ]] || fail "booted at $1: the DOS clock shows '$CLOCK', not $2"
    [[ $(dos_tz "$DRIVE") == "TZ=$3" ]] || fail "booted at $1: $(dos_tz "$DRIVE"), not TZ=$3"
    echo "boot at $1: clock $CLOCK, TZ=$3"
}
later() { at "$(date -u -d "$CLOCK UTC + $1 minutes" '+%Y-%m-%d %H:%M:%S')" "$2" "$3"; }

# The clock was left on daylight time by the rule before: back once, then never again.
printf 'Daylight\r\n' >"$DRIVE/TARNWELL/ZONE-FIX.DAT"
at "2026-07-01 12:00:10" "2026-07-01 11:00" Standard
later 90 "2026-07-01 12:30" Standard
# The rule's one moment, 00:00 on the first Sunday of January (2027-01-03): nothing moves.
at "2027-01-02 23:59:10" "2027-01-02 23:59" Standard
at "2027-01-03 00:00:10" "2027-01-03 00:00" Standard
at "2027-03-28 02:00:10" "2027-03-28 02:00" Standard
at "2027-10-31 03:00:10" "2027-10-31 03:00" Standard
echo "no daylight time in dosbox: ok"
