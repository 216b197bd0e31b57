# KEYFEED in DOS, proved on KEYECHO (tests/dos/key_echo.cpp) without the menu program: the
# script's keys arrive in order and alone (a key waiting in the BIOS's buffer comes only after
# q), a wait of 1092 ticks lasts 60 emulated seconds, the dumps show the cells, palette, border
# and cursor KEYECHO set, DOS runs the next command after q, and keys typed at the DOS prompt
# run commands there. A script KEYFEED cannot play is refused with its line.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/dosbox_lib.sh"
source "$(dirname "$0")/dos_keys_lib.sh"
have_dosbox

GOLDEN="$(dirname "$0")/../golden/keyecho_first.screen"
DRIVE="$WORK/drive"
mkdir -p "$DRIVE"
printf '@ECHO OFF\r\n' >"$DRIVE/AUTOEXEC.BAT"
cp "$BUILD/dos/keyecho.com" "$DRIVE/KEYECHO.COM"

# Emulated time twenty times as fast as the host's: the minute's wait takes three seconds.
export BOOT_RATE=20
key_script "$DRIVE" 'd FIRST' 't Hi!' 'w 1092' 'k 3B00' 'd SECOND' 'k 4900 1C0D' 'k 011B' 'q'
boot_with_keys "$DRIVE" "2026-01-25 10:15:00" 'C:\KEYECHO.COM' 'echo next> C:\NEXT.TXT'

echoed=$(tr -d '\r' <"$DRIVE/ECHO.TXT" | tr '\n' ' ')
[[ $echoed == "key 2348 key 1769 key 0221 key 3B00 key 4900 key 1C0D key 011B after 4400 " ]] ||
    fail "KEYECHO read: $echoed"
[[ $(tr -d '\r' <"$DRIVE/NEXT.TXT") == next ]] || fail "DOS did not run the command after KEYECHO"

# Before the first key: the screen as KEYECHO painted it.
expect_dump "$DRIVE" FIRST "$GOLDEN"
# After F1: the last key in row 2 and the cursor hidden; with row 2 and the cursor's line
# left aside, the rest is still the first screen.
second=$(dump_image "$DRIVE" SECOND)
[[ $(sed -n 2p <<<"$second") == "3B00$(printf '%76s')" ]] || fail "row 2: $(sed -n 2p <<<"$second")"
[[ $(tail -1 <<<"$second") == "cursor 10,20 shape 0" ]] || fail "$(tail -1 <<<"$second")"
diff <(dump_image "$DRIVE" SECOND 2,1-4 | head -n -1) \
    <("$DUMP_SCREEN" "$DRIVE/FIRST.DMP" --mask 2,1-4 | head -n -1) >/dev/null ||
    fail "SECOND.DMP differs from FIRST.DMP outside row 2"

# The log: each key once, in order, each answered after it went; the wait 60 s long in
# emulated time (1092 ticks of 65,536 counts at 1,193,182 a second: 59.98 s, less the part
# of a tick that had gone when the wait began).
keys=$(tr -d '\r' <"$DRIVE/KEYS.LOG" | sed -n 's/^key \([0-9A-F]*\) .*/\1/p' | tr '\n' ' ')
[[ $keys == "2348 1769 0221 3B00 4900 1C0D 011B " ]] || fail "KEYS.LOG has the keys $keys"
for n in 1 2 3 4 5 6 7; do
    ((answer = $(answer_us "$DRIVE" key "$n"), answer > 0)) || fail "key $n answered at $answer us"
done
waited=$(($(log_time "$DRIVE" wait 1 until) - $(log_time "$DRIVE" wait 1 at)))
((waited > 59900000 && waited <= 59980000)) || fail "the wait of 1092 ticks lasted $waited us"
gap=$(($(log_time "$DRIVE" "key 3B00" 1 at) - $(log_time "$DRIVE" "key 0221" 1 answer)))
((gap > 59900000 && gap < 60100000)) || fail "F1 came $gap us after the wait began"
# The clock started at 10:15:00 and the log counts from midnight. How long DOSBox takes to boot
# to KEYFEED is the host's matter (18 s on a loaded machine): the bound is the test's own time
# limit, which no run that gets here has outlived.
start=$(log_time "$DRIVE" start 1 at)
((start >= 36900000000 && start < 36900000000 + 400000000)) || fail "KEYFEED started at $start us"
(($(log_time "$DRIVE" "dump FIRST" 1 at) > start)) || fail "the first dump came before the start"
echo "keyfeed: keys, dumps, the minute's wait ($waited us) and the command after q: ok"

# Keys typed at the DOS prompt: DOS runs the command typed, then EXIT ends DOSBox.
key_script "$DRIVE" 't echo typed> C:\TYPED.TXT' 'k 1C0D' 'd PROMPT' 't exit' 'k 1C0D'
BOOT_AT_PROMPT=1 boot_with_keys "$DRIVE"
[[ $(tr -d '\r' <"$DRIVE/TYPED.TXT") == typed ]] || fail "the command typed at the prompt did not run"
grep -qF 'C:\>' <<<"$(dump_image "$DRIVE" PROMPT)" || fail "no DOS prompt in PROMPT.DMP"
echo "keyfeed: a command typed at the DOS prompt: ok"

# A script with a line KEYFEED cannot play: it says which and stays out of the way.
key_script "$DRIVE" 'd FIRST' 'k 3G00' 'q'
rm -f "$DRIVE/KEYS.LOG"
boot "$DRIVE" "" 'C:\KEYFEED.COM C:\KEYS.TXT C:\KEYS.LOG'
grep -qF "KEYFEED: line 2: a number that is missing, wrong or too large" "$DRIVE/KEYS.LOG" ||
    fail "KEYS.LOG: $(cat "$DRIVE/KEYS.LOG")"
echo "keyfeed: a bad script refused: ok"
