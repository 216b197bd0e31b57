# A home folder whose path is longer than DOS holds (61 characters after C:\) gets a drive of
# its own, its root the folder, and works: made, started, the world clock shown, the text
# options answering. Where no drive letter is free to give it one, --home refuses before it
# makes anything, saying why. A 120-character path, through the real program in a terminal.
source "$(dirname "$0")/lib.sh" "$1"
export HOME="$WORK/user" XDG_DATA_HOME= TZDIR="$BUILD/tests/test-tz-small" TZ=Europe/London
unset TLV_DRIVE_C
long="$WORK/p/$(printf 'a%.0s' $(seq 1 50))/$(printf 'b%.0s' $(seq 1 80))"
long=${long:0:120}
[[ ${#long} == 120 ]] || fail "the path is ${#long} characters"

start "$WORK" "$BUILD/tlv" --home "$long"
wait_for "TOLVANE! - Main Menu"
keys 6
wait_for "Press [F1]"
keys Escape
wait_for "Enter Choice"
keys x
[[ $(wait_exit) == 0 ]] || fail "a home of 120 characters: exit status $(cat "$WORK/status")"
expect_restored
[[ -f $long/cityzone.db && -L $long/tlv.exe ]] || fail "the home was not made"
"$BUILD/tlv" --home "$long" --world --at "2026-12-25 15:00" >"$WORK/out" 2>"$WORK/err" ||
    fail "--world in the long home: $(cat "$WORK/err")"
[[ $(wc -l <"$WORK/out") == 21 ]] || fail "--world printed $(wc -l <"$WORK/out") lines"
"$BUILD/tlv" --home "$long" --set-rule Europe/London >/dev/null 2>"$WORK/err" ||
    fail "--set-rule in the long home: $(cat "$WORK/err")"
[[ $(stat -c %s "$long/localdst.db") == 536 ]] || fail "--set-rule wrote no rules file there"
echo "a home of 120 characters: ok"

# Every letter taken: refused, nothing made.
mkdir -p "$WORK/drives"
for letter in {D..Z}; do export "TLV_DRIVE_$letter=$WORK/drives"; done
other="$long-2"
set +e
"$BUILD/tlv" --home "$other" </dev/null >"$WORK/out" 2>"$WORK/err"
status=$?
set -e
[[ $status == 1 ]] || fail "no letter free: status $status ($(cat "$WORK/err"))"
grep -qF "tlv: --home: $other cannot be a home: its DOS path C:\\" "$WORK/err" &&
    grep -qF "is longer than the 61 characters DOS holds, and no drive letter is free" "$WORK/err" ||
    fail "no letter free: $(cat "$WORK/err")"
[[ ! -e $other ]] || fail "no letter free: the folder was made"
echo "no letter free: refused"
echo "long home: ok"
