# The program in a real terminal on a copy of the ready home directory: the menu as it is laid
# out, the rules screen with a month stepped and saved, X ending with status 0.
source "$(dirname "$0")/lib.sh" "$1"

HOME_DIR="$WORK/home"
cp -r "$BUILD/home" "$HOME_DIR"
start "$HOME_DIR" "$BUILD/tlv"
wait_for "TOLVANE! - Main Menu    Ver. 1.03b"
wait_for "X - Exit to DOS"  # the whole first frame has arrived

[[ "$(row 4)" == "                 ║  TOLVANE! - Main Menu    Ver. 1.03b        ║" ]] || fail "title row"
[[ "$(row 3)" == "                 ╔════════════════════════════════════════════╗" ]] || fail "title frame"
[[ "$(row 9)" == "                 ╚════════════════════════════════════════════╝" ]] || fail "title frame bottom"
[[ "$(row 13)" == "                 ╔════════════════════════════════════════════╗" ]] || fail "menu frame"
[[ "$(row 24)" == "                 ╚════════════════════════════════════════════╝" ]] || fail "menu frame bottom"
nbsp=$(printf '\u00a0')  # the empty choice, byte 0xFF
expected_lines=(
    "14:                 ║      Enter Choice: ${nbsp}  (or Press [F1-7])    ║"
    "16:                 ║  1 - Install Software                      ║"
    "19:                 ║  4 - Calibrate Current System Time         ║"
    "20:                 ║  5 - Change Rules (when DST ends/begins)   ║"
    "21:                 ║  6 - Around the World in 24 Hours          ║"
    "22:                 ║  7 - Edit Cities Database/Rules            ║"
    "23:                 ║  X - Exit to DOS                           ║"
)
for line in "${expected_lines[@]}"; do
    [[ "$(row "${line%%:*}")" == "${line#*:}" ]] || fail "menu line ${line%%:*}"
done
row 1 | grep -qE '^ {62}[0-9]{2}:[0-9]{2}:[0-9]{2} [AP]M [A-Z][a-z]{2}$' || fail "clock line"

# Choice 5: the rules screen; Enter four times to the month, Page Down, F7 saves and leaves.
keys 5
wait_for "Daylight Savings Time - Define Rules"
wait_for "on the First  Sunday    of April"
keys Enter Enter Enter Enter NPage
wait_for "on the First  Sunday    of May"
keys F7
wait_for "TOLVANE! - Main Menu"
[[ $(stat -c %s "$HOME_DIR/localdst.db") == 536 ]] || fail "rules file size"
rule=$(od -An -tx1 -j381 -N20 "$HOME_DIR/localdst.db" | tr -s ' \n' ' ')
[[ "$rule" == " 05 00 01 00 01 00 02 00 00 00 0a 00 05 00 01 00 02 00 00 00 " ]] || fail "rule bytes: $rule"
markers=$(od -An -tx1 -j377 -N4 "$HOME_DIR/localdst.db" | tr -d ' \n')
[[ "$markers" == "0d0a1aff" ]] || fail "marker bytes: $markers"

keys X
[[ $(wait_exit) == 0 ]] || fail "exit status after X"
expect_restored
echo "menu: ok"
