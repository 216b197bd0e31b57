# The program under the TERM values users have: after a selection field the cursor shows again,
# the keypad acts as the keys printed on it, no terminfo delay is ever printed, an unknown or
# unset TERM is refused with a message that says what to do, and SIGTSTP then SIGCONT give back
# a working, repainted screen.
source "$(dirname "$0")/lib.sh" "$1"

HOME_DIR="$WORK/home"
cp -r "$BUILD/home" "$HOME_DIR"
flag() { tmux -L "$SOCKET" display-message -p -t =t: "#{$1}"; }
expect_flag() {  # expect_flag <tmux format> <value> <what>
    local deadline=$((SECONDS + 10))
    until [[ "$(flag "$1")" == "$2" ]]; do
        ((SECONDS < deadline)) || fail "$3 ($1 is $(flag "$1"))"
        sleep 0.05
    done
}
no_delays() { ! screen_text | grep -qF '$<' || fail "a terminfo delay was printed under $E2E_TERM"; }

for E2E_TERM in tmux-256color screen-256color xterm-256color linux rxvt-unicode-256color vt100; do
    export E2E_TERM
    start "$HOME_DIR" "$BUILD/tlv"
    wait_for "X - Exit to DOS"
    no_delays
    [[ "$(row 4)" == "                 ║  TOLVANE! - Main Menu    Ver. 1.03b        ║" ]] ||
        fail "title row under $E2E_TERM"

    # Keypad 5 on the menu opens the rules screen.
    keys KP5
    wait_for "Daylight Savings Time - Define Rules"
    wait_for "on the First  Sunday    of April"
    no_delays
    expect_flag cursor_flag 1 "a cursor on the hour field under $E2E_TERM"
    # Enter four times: over the selection fields (cursor hidden) to the month.
    keys Enter Enter
    expect_flag cursor_flag 0 "no cursor on a selection field under $E2E_TERM"
    keys Enter Enter KP+
    wait_for "on the First  Sunday    of May"
    keys KP-
    wait_for "on the First  Sunday    of April"
    # Past the month: the next hour field shows the cursor again.
    keys Enter
    expect_flag cursor_flag 1 "the cursor back after a selection field under $E2E_TERM"
    keys Escape
    wait_for "X - Exit to DOS"

    keys x
    [[ $(wait_exit) == 0 ]] || fail "exit status under $E2E_TERM"
    expect_restored
    echo "$E2E_TERM: keys, cursor, delays: ok"
done

# In an interactive shell with job control, as a user runs it: Ctrl-Z stops the program and
# gives the terminal back to the shell, fg takes it again and repaints; SIGTSTP from outside
# does the same. (A pane's own command has no job control: the kernel ignores stop signals
# there, so this runs in a shell of its own.)
for E2E_TERM in tmux-256color screen-256color xterm-256color linux rxvt-unicode-256color vt100; do
    stop
    RUNS=$((RUNS + 1))
    SOCKET="tlv-e2e-$$-$RUNS"
    tmux -L "$SOCKET" -f /dev/null new-session -d -s t -x 80 -y 25 \
        "cd $(printf %q "$HOME_DIR") && TERM=$E2E_TERM PS1='shell\$ ' bash --norc --noprofile -i"
    tmux -L "$SOCKET" set-option -t =t: status off >/dev/null
    wait_for 'shell$'
    keys "setpriv --bounding-set=-sys_time -- $(printf %q "$BUILD/tlv")" Enter
    wait_for "X - Exit to DOS"
    shell=$(tmux -L "$SOCKET" display-message -p -t =t: '#{pane_pid}')
    pid=$(pgrep -P "$shell")
    keys 6
    wait_for_re "^ Around the World in 24 Hours"  # the world clock's title, not the menu's line
    alternate=0
    infocmp -1 "$E2E_TERM" | grep -q 'smcup=' && alternate=1
    for how in key signal; do
        if [[ $how == key ]]; then keys C-z; else kill -TSTP "$pid"; fi
        wait_for "Stopped"
        # Terminals without an alternate screen (linux, vt100) show the shell below the screen.
        ((alternate)) && expect_flag alternate_on 0 "the alternate screen left on $how under $E2E_TERM"
        [[ "$(ps -o stat= -p "$pid")" == T* ]] || fail "$how did not stop the program"
        keys clear Enter fg Enter
        wait_for_re "^ Around the World in 24 Hours"  # the world clock's title, not the menu's line
        wait_for "to change value of field"
        ((alternate)) && expect_flag alternate_on 1 "the screen taken again after fg under $E2E_TERM"
        no_delays
    done
    keys Escape
    wait_for "X - Exit to DOS"
    keys 5
    wait_for "Daylight Savings Time - Define Rules"
    keys Escape
    wait_for "X - Exit to DOS"
    keys x
    wait_for_re '^shell\$'
    # Nothing of the program is left on the screen: without an alternate screen it was cleared
    # before the terminal was given back, and the prompt is at the top.
    ! screen_text | grep -q "TOLVANE" || fail "the menu is left on the screen under $E2E_TERM"
    ((alternate)) || [[ $(row 1) == 'shell$' ]] || fail "the prompt is not at the top under $E2E_TERM: $(row 1)"
    rm -f "$WORK/stty"
    keys 'clear; stty -a >'"$WORK/stty"'; echo "status $?"' Enter
    wait_for "status 0"
    expect_restored
done

# A larger window shows the screen in its middle; the rest is the border colour, not the
# terminal's own background.
export E2E_TERM=tmux-256color
start "$HOME_DIR" "$BUILD/tlv"
wait_for "X - Exit to DOS"
tmux -L "$SOCKET" resize-window -t =t: -x 100 -y 31
wait_for_re "^ {10} {17}║  TOLVANE! - Main Menu"
[[ "$(row 7)" == "$(printf '%27s' '')║  TOLVANE! - Main Menu    Ver. 1.03b        ║" ]] ||
    fail "the menu is not in the middle of 100 x 31: $(row 7)"
# Every cell round the screen is painted with the black border (background colour 0 or 16).
tmux -L "$SOCKET" capture-pane -p -e -t =t: | sed -n 1p | grep -qE $'\e\\[(40|48;5;16)m' ||
    fail "the row above the screen is not painted in the border colour"
tmux -L "$SOCKET" resize-window -t =t: -x 80 -y 25
wait_for_re "^ {17}║  TOLVANE! - Main Menu"

# While the notice of a too small window covers the screen, keys do nothing: a blind F7 on the
# city screen saves nothing and leaves nothing.
keys 7
wait_for "observe"
cp "$HOME_DIR/cityzone.db" "$WORK/cities.before"
tmux -L "$SOCKET" resize-window -t =t: -x 70 -y 20
wait_for "needs a terminal of at least 80 x 25"
keys Space F7 Tab
sleep 0.5
tmux -L "$SOCKET" resize-window -t =t: -x 80 -y 25
wait_for "observe"
cmp -s "$HOME_DIR/cityzone.db" "$WORK/cities.before" || fail "a key behind the notice changed the file"
keys Escape
wait_for "X - Exit to DOS"
keys x
[[ $(wait_exit) == 0 ]] || fail "exit status after the resizes"

# Terminals that cannot show the program: a message naming TERM and what to do, status 1.
for E2E_TERM in nosuchterm dumb ""; do
    export E2E_TERM
    start "$HOME_DIR" "$BUILD/tlv"
    [[ $(wait_exit) == 1 ]] || fail "exit status under TERM=$E2E_TERM"
    case $E2E_TERM in
        nosuchterm) wait_for "tlv: no terminfo entry describes TERM=nosuchterm: set TERM to" ;;
        dumb) wait_for "tlv: TERM=dumb cannot move the cursor" ;;
        "") wait_for "tlv: TERM is not set: set TERM to your terminal's type" ;;
    esac
    expect_restored
done
echo "terminals: ok"
