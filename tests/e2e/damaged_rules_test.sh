# A damaged or short localdst.db is said on standard error by the text options, as a damaged
# city file is: --changes names the damage and goes on with the rule as it stands, --set-rule
# names it and writes the file whole. A whole file gives no warning.
source "$(dirname "$0")/lib.sh" "$1"
TLV="$BUILD/tlv"
export TZDIR="$BUILD/tests/test-tz-small" TZ=Europe/London
H="$WORK/h"
cp -r "$BUILD/home" "$H"
"$TLV" --home "$H" --set-rule Europe/London >/dev/null 2>&1 || fail "no rules file to start from"
cp "$H/localdst.db" "$WORK/whole.db"
[[ $(stat -c %s "$WORK/whole.db") == 536 ]] || fail "the rules file made is not 536 bytes"

# damaged: how | the words of the damage ("" for none)
while IFS='|' read -r how damage; do
    cp "$WORK/whole.db" "$H/localdst.db"
    case $how in
        whole) ;;
        empty) : >"$H/localdst.db" ;;
        535) truncate -s 535 "$H/localdst.db" ;;
        537) printf 'x' >>"$H/localdst.db" ;;
        month13) printf '\x0d\x00' | dd of="$H/localdst.db" bs=1 seek=381 conv=notrunc status=none ;;
        minute100) printf '\x64\x00' | dd of="$H/localdst.db" bs=1 seek=399 conv=notrunc status=none ;;
        marker) printf 'X' | dd of="$H/localdst.db" bs=1 seek=401 conv=notrunc status=none ;;
    esac
    "$TLV" --home "$H" --changes 2027 >"$WORK/out" 2>"$WORK/err" || fail "$how: --changes failed"
    grep -q '^LOCAL' "$WORK/out" || fail "$how: no LOCAL line"
    if [[ -z $damage ]]; then
        [[ ! -s $WORK/err ]] || fail "$how: --changes warned: $(cat "$WORK/err")"
    else
        [[ $(cat "$WORK/err") == "tlv: warning: the rules file localdst.db is damaged ($damage): its rule is shown as it stands" ]] ||
            fail "$how: --changes said: $(cat "$WORK/err")"
    fi
    "$TLV" --home "$H" --set-rule Europe/London >/dev/null 2>"$WORK/err" || fail "$how: --set-rule failed"
    if [[ -z $damage ]]; then
        [[ ! -s $WORK/err ]] || fail "$how: --set-rule warned: $(cat "$WORK/err")"
    else
        grep -qF "($damage): it is written whole" "$WORK/err" || fail "$how: --set-rule said: $(cat "$WORK/err")"
    fi
    [[ $(stat -c %s "$H/localdst.db") == 536 ]] || fail "$how: --set-rule did not write it whole"
    "$TLV" --home "$H" --changes 2027 >/dev/null 2>"$WORK/err"
    [[ ! -s $WORK/err ]] || fail "$how: still damaged after --set-rule: $(cat "$WORK/err")"
    echo "$how: ${damage:-whole}"
done <<'TABLE'
whole|
empty|it is empty
535|it is 535 bytes, not 536
537|it is 537 bytes, not 536
month13|the month of the change to daylight time is 13, not 1-12
minute100|the minute of the change back is 100, not 0-99
marker|a marker is wrong
TABLE
echo "damaged rules: ok"
