# The world clock and the calibration screen in a real terminal, the program without the right
# to set the system clock.
source "$(dirname "$0")/lib.sh" "$1"

HOME_DIR="$WORK/home"
cp -r "$BUILD/home" "$HOME_DIR"
start "$HOME_DIR" "$BUILD/tlv"
wait_for "TOLVANE! - Main Menu"

# The world clock: 21 names on their rows, the clock line moving.
keys 6
wait_for_re "^ Around the World in 24 Hours"  # the world clock's title, not the menu's line
count_names() { for r in 3 6 9 12 15 18 21; do row "$r"; done | { grep -oE '[A-Z][A-Z .]+ +(☼)?GMT' || true; } | wc -l; }
deadline=$((SECONDS + 5))
until [[ $(count_names) == 21 ]]; do
    ((SECONDS < deadline)) || fail "expected 21 city names, saw $(count_names)"
    sleep 0.05
done
wait_row_change 1  # the clock line moves
home_before=$(row 4 | cut -c2-9)
keys Enter Enter Enter PPage
deadline=$((SECONDS + 3))
until [[ "$(row 4 | cut -c2-9)" != "$home_before" ]]; do
    ((SECONDS < deadline)) || fail "Page Up on the home hour did not change the home time"
    sleep 0.05
done
keys Escape
wait_for "TOLVANE! - Main Menu"

# The calibration screen: F10 moves the entry to the next minute; F1 is refused and says why.
keys 4
wait_for "Time of Day Calibration Program"
keys F10
wait_for_re '^ +║ +[0-9]{2}:[0-9]{2}:00 '
keys F1
wait_for "needs administrator rights"
keys Escape
wait_for "TOLVANE! - Main Menu"
keys x
[[ $(wait_exit) == 0 ]] || fail "exit status"
expect_restored
echo "clocks: ok"
