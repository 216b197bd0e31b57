# Two tlv processes on one home folder lose nothing of each other's: --update-cities held
# between its read and its write while a world clock saves its home city (both changes are in
# the file); two city screens changing different cities (both kept); two changing the same
# city (the second is told, and chooses with F7 to save over it).
source "$(dirname "$0")/lib.sh" "$1"
export XDG_DATA_HOME= HOME="$WORK/user"
# The home and its update from the tests' own tz database, at a moment of its year.
export TZDIR="$BUILD/tests/test-tz-2025b"
export TLV_NOW="$(release_year "$TZDIR")-12-01 12:00:00"
command -v strace >/dev/null || { echo "SKIP: no strace"; exit 77; }
strace -f -o /dev/null -e trace=none true 2>/dev/null || { echo "SKIP: strace cannot trace here"; exit 77; }
mkdir -p "$WORK/bin" "$WORK/share"
cp "$BUILD/tlv" "$WORK/bin/tlv"
cp -r "$BUILD/share/tolvane" "$WORK/share/tolvane"
# Its city file as a package built from the same tz release ships it, numbered as the home's.
"$BUILD/cityzone_builder" --quiet --home Etc/UTC "$TZDIR" "$WORK/share/tolvane/cities.txt" \
    "$WORK/share/tolvane/cityzone.db" "$WORK/shipped.report" "$WORK/share/tolvane/cityzone.zones" ||
    fail "the city builder"
TLV="$WORK/bin/tlv"
london=$(grep -P "\tEurope/London\t" "$WORK/share/tolvane/cityzone.zones" | cut -f1)
TZ=UTC "$TLV" --home "$WORK/home" </dev/null >/dev/null 2>&1 || true
# city <n> <field offset> <length>: bytes of a city's record, in hex.
city() { python3 -c "import sys; d=open(sys.argv[1],'rb').read(); at=42+44*(int(sys.argv[2])-1)+int(sys.argv[3]); print(d[at:at+int(sys.argv[4])].hex())" "$WORK/home/cityzone.db" "$@"; }
slot1() { od -An -tx1 -N2 "$WORK/home/cityzone.db" | tr -d ' '; }

# --- --update-cities held between read and write (its first lock waits 3 s) ---
# (The home as made from older data: its copy as made too.)
python3 - "$WORK/share/tolvane/cityzone.db" "$WORK/home/cityzone.db" "$WORK/home/cityzone.made" \
    "$london" <<'PY'
import struct, sys
for path in sys.argv[1:4]:
    data = bytearray(open(path, "rb").read())
    at = 42 + 44 * (int(sys.argv[4]) - 1)
    data[at:at + 20] = struct.pack("<10h", 4, 1, 1, 2, 0, 10, 5, 1, 2, 0)
    open(path, "wb").write(data)
PY
old_london=$(city "$london" 0 20)
old_slot=$(slot1)
start "$WORK/home" "$TLV" 6
wait_for "Press [F1]"
keys PageDown
# (The sanitizer build's leak check cannot run under ptrace.)
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    strace -f -o /dev/null -e trace=flock -e inject=flock:delay_enter=3000000:when=1 \
    "$TLV" --home "$WORK/home" --update-cities >"$WORK/out" 2>"$WORK/err" &
updating=$!
sleep 1
keys F7
wait_for "Enter Choice"
[[ $(slot1) != "$old_slot" ]] || fail "the world clock's F7 saved nothing"
wait "$updating" || fail "--update-cities failed: $(cat "$WORK/err")"
grep -qF "LONDON (Europe/London)" "$WORK/out" || fail "--update-cities printed: $(cat "$WORK/out")"
[[ $(slot1) != "$old_slot" ]] || fail "--update-cities undid the world clock's home city"
[[ $(city "$london" 0 20) != "$old_london" ]] || fail "the world clock's save undid --update-cities"
keys x
[[ $(wait_exit) == 0 ]] || fail "the world clock did not end normally"
echo "--update-cities and a world clock: both kept"

# --- two city screens ---
second() { tmux -L "$SOCKET" send-keys -t =u: "$@"; }
second_text() { tmux -L "$SOCKET" capture-pane -p -t =u:; }
second_wait() {
    local deadline=$((SECONDS + 5))
    until second_text | grep -qF -- "$1"; do
        ((SECONDS < deadline)) || { second_text >&2; fail "the second screen: timed out waiting for: $1"; }
        sleep 0.05
    done
}
# settled <capture command> <screen before>: until the screen below its clock rows differs from
# the one before the keys and has stopped changing, that is until every key sent was taken
# (a loaded machine may take its time, and F7 must come after the edit).
below_clock() { "$@" | sed -n '3,25p'; }
settled() {
    local capture=$1 before=$2 now previous="" deadline=$((SECONDS + 10))
    while :; do
        now=$(below_clock "$capture")
        [[ $now != "$before" && $now == "$previous" ]] && return
        ((SECONDS < deadline)) || fail "the keys were not taken on the screen ($capture)"
        previous=$now
        sleep 0.2
    done
}
two_city_screens() {
    start "$WORK/home" "$TLV" 7
    tmux -L "$SOCKET" new-session -d -s u -x 80 -y 25 \
        "cd $(printf %q "$WORK/home") && TERM=tmux-256color setpriv --bounding-set=-sys_time -- $(printf %q "$TLV") 7; sleep 600"
    wait_for "Escape"
    second_wait "Escape"
}
observe1=$(city 1 22 1) observe2=$(city 2 22 1) offset1=$(city 1 20 2)

# Different cities: city 1's observing on one screen, city 2's on the other.
two_city_screens
first_before=$(below_clock screen_text) second_before=$(below_clock second_text)
keys Enter Space
second PageDown Enter Space
settled screen_text "$first_before"
settled second_text "$second_before"
keys F7
wait_for "Enter Choice"
second F7
second_wait "Enter Choice"
[[ $(city 1 22 1) != "$observe1" ]] || fail "different cities: the first screen's city was undone"
[[ $(city 2 22 1) != "$observe2" ]] || fail "different cities: the second screen's city was lost"
echo "two city screens, different cities: both kept"

# The same city: its observing on one screen, its offset on the other.
observe1=$(city 1 22 1)
two_city_screens
first_before=$(below_clock screen_text) second_before=$(below_clock second_text)
keys Enter Space
second Enter Enter 3 Enter
settled screen_text "$first_before"
settled second_text "$second_before"
keys F7
wait_for "Enter Choice"
after_first=$(od -An -tx1 "$WORK/home/cityzone.db")
second F7
second_wait "cityzone.db was changed by another tlv: [F7] save over it, [Esc] leave"
[[ $(od -An -tx1 "$WORK/home/cityzone.db") == "$after_first" ]] || fail "the same city: written before the choice"
second F7
second_wait "Enter Choice"
[[ $(city 1 20 2) != "$offset1" ]] || fail "the same city: F7 did not save over it"
[[ $(city 1 22 1) == "$observe1" ]] || fail "the same city: the second screen's record is not the one saved"
echo "two city screens, the same city: told, saved over with F7"
echo "two instances: ok"
