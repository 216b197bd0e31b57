# A first tlv --home killed at any moment (SIGKILL, 200 times at random moments in its first
# milliseconds) leaves each file of the folder whole or absent, never cut; the next start
# makes what is missing. The kills must land while the folder is being made: some runs leave
# a folder with some of its files and not others, or the test proves nothing.
source "$(dirname "$0")/lib.sh" "$1"
export XDG_DATA_HOME= HOME="$WORK/user" TZ=America/Detroit
DATA="$BUILD/share/tolvane"
# The files as the start makes them, from a start that was not killed, and how long it takes
# here (a sanitizer build is slower): the kills spread over that time and a little more.
start_ns=$(date +%s%N)
"$BUILD/tlv" --home "$WORK/whole" </dev/null >/dev/null 2>&1 || true
span_us=$((($(date +%s%N) - start_ns) / 1000 * 12 / 10))
files=(zone-fix.com daykeep.com preview.bat cityzone.db localdst.db)
for f in "${files[@]}"; do [[ -f $WORK/whole/$f ]] || fail "an unkilled start made no $f"; done

partial=0 cut=0
for run in $(seq 200); do
    folder="$WORK/k$run"
    "$BUILD/tlv" --home "$folder" </dev/null >/dev/null 2>&1 &
    pid=$!
    at=$(((RANDOM * 32768 + RANDOM) % span_us))
    sleep "$((at / 1000000)).$(printf %06d $((at % 1000000)))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    present=0
    for f in "${files[@]}"; do
        [[ -e $folder/$f ]] || continue
        present=$((present + 1))
        cmp -s "$folder/$f" "$WORK/whole/$f" || { cut=$((cut + 1)); echo "cut: $folder/$f"; }
    done
    if [[ -d $folder ]] && ((present > 0 && present < ${#files[@]})); then partial=$((partial + 1)); fi
    # The next start completes the folder, whole.
    "$BUILD/tlv" --home "$folder" </dev/null >/dev/null 2>"$WORK/err" || true
    for f in zone-fix.com daykeep.com preview.bat cityzone.db; do
        cmp -s "$folder/$f" "$WORK/whole/$f" || fail "after a kill, the next start left $f not whole"
    done
    ! grep -q "a start cut short" "$WORK/err" || fail "a cut file after a kill: $(cat "$WORK/err")"
done
echo "kills inside the making of the folder: $partial of 200; files cut: $cut (a start takes ${span_us} us here, with a fifth more)"
((cut == 0)) || fail "$cut files were cut"
((partial > 0)) || fail "no kill landed while the folder was being made"

# A folder with a cut file from an earlier version: said in one line, the file left alone.
cp -r "$WORK/whole" "$WORK/old"
head -c 8192 "$WORK/whole/cityzone.db" >"$WORK/old/cityzone.db"
: >"$WORK/old/daykeep.com"
"$BUILD/tlv" --home "$WORK/old" </dev/null >/dev/null 2>"$WORK/err" || true
grep -qF "$WORK/old/cityzone.db holds 8192 bytes, not 11041 (a start cut short?)" "$WORK/err" ||
    fail "the cut city file: $(cat "$WORK/err")"
grep -qF "$WORK/old/daykeep.com is empty" "$WORK/err" || fail "the empty companion: $(cat "$WORK/err")"
[[ $(stat -c %s "$WORK/old/cityzone.db") == 8192 ]] || fail "the cut city file was touched"
echo "home kills: ok"
