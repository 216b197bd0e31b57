# Inside real GNU screen as installed (altscreen off: no alternate screen), leaving the program
# leaves a clear screen with the shell's prompt at the top, not the menu under the prompt.
source "$(dirname "$0")/lib.sh" "$1"
command -v screen >/dev/null 2>&1 || { echo "SKIPPED: GNU screen is not installed"; exit 77; }

printf 'startup_message off\naltscreen off\n' >"$WORK/screenrc"
stop
RUNS=$((RUNS + 1))
SOCKET="tlv-e2e-$$-$RUNS"
export SCREENDIR="$WORK/screens"
mkdir -m 700 "$SCREENDIR"
tmux -L "$SOCKET" -f /dev/null new-session -d -s t -x 80 -y 26 \
    "cd $(printf %q "$BUILD/home") && screen -c $WORK/screenrc -S tlvtest \
     env PS1='shell\$ ' bash --norc --noprofile -i"
tmux -L "$SOCKET" set-option -t =t: status off >/dev/null
wait_for 'shell$'
keys "setpriv --bounding-set=-sys_time ../tlv" Enter
wait_for "X - Exit to DOS"
keys x
wait_for_re '^shell\$'
! screen_text | grep -q "TOLVANE" || fail "the menu is left on the screen inside GNU screen"
[[ $(row 1) == 'shell$' ]] || fail "the prompt is not at the top inside GNU screen: $(row 1)"
screen -S tlvtest -X quit >/dev/null 2>&1 || true
echo "gnu screen: ok"
