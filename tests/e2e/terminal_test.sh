# The program as a terminal program: signals during a screen, the terminal closed under it, a
# terminal too small and then large enough again, and drawing without colour.
source "$(dirname "$0")/lib.sh" "$1"

HOME_DIR="$WORK/home"
cp -r "$BUILD/home" "$HOME_DIR"

# SIGTERM, SIGHUP, SIGINT, and the other signals whose default ends a program (SIGQUIT,
# SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM), on the rules screen with a change not saved: the terminal
# comes back, no file is half written, the program ends by the signal (128 + it).
for signal in TERM:143 HUP:129 INT:130 QUIT:131 PIPE:141 USR1:138 USR2:140 ALRM:142; do
    start "$HOME_DIR" "$BUILD/tlv"
    wait_for "TOLVANE! - Main Menu"
    keys 5
    wait_for "Daylight Savings Time - Define Rules"
    keys Enter Enter Enter Enter NPage
    wait_for "of May"
    kill -"${signal%%:*}" "$(program_pid)"
    [[ $(wait_exit) == "${signal##*:}" ]] || fail "exit status after SIG${signal%%:*}"
    expect_restored
    [[ ! -e "$HOME_DIR/localdst.db" ]] || fail "a rules file was written"
    [[ -z "$(find "$HOME_DIR" -name '.*.??????')" ]] || fail "a temporary file was left"
done

# A program in the background (timeout runs it in a process group of its own) is stopped at its
# first write to the terminal; the SIGTERM that timeout then sends ends it, without waiting to
# paint. (Had it hung, the outer timeout would end the pty, and no status would be printed.)
timeout 30 script -qec "stty rows 25 cols 80; cd $(printf %q "$HOME_DIR") && timeout 3 $(printf %q "$BUILD/tlv"); echo status \$?" \
    /dev/null </dev/null >"$WORK/background" 2>&1 || true
grep -q "status 124" "$WORK/background" || fail "a background tlv outlived its SIGTERM: $(cat -v "$WORK/background")"

# The terminal closed under the program: it ends instead of spinning. (In the sanitizer build
# LeakSanitizer's exit-time scan can itself run for many seconds on a loaded machine once the
# terminal is gone; it is left out here, the program's own end is what is tested.)
start "$HOME_DIR" env ASAN_OPTIONS=detect_leaks=0 "$BUILD/tlv"
wait_for "TOLVANE! - Main Menu"
pid=$(program_pid)
stop
# Ended: gone, or a zombie waiting to be reaped (its shell died with the terminal too). The
# process may be reaped between any two looks, so it is looked at once each time, a status that
# cannot be read counting as gone, and the last look is the one that decides.
ended() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    [[ -z $stat || $(sed -E 's/^.*\) (.).*$/\1/' <<<"$stat") == [ZX] ]]
}
gone=no
for _ in $(seq 200); do ended "$pid" && { gone=yes; break; }; sleep 0.05; done
[[ $gone == yes ]] || { kill -9 "$pid" 2>/dev/null || true; fail "the program outlived its terminal"; }

# Too small, then large enough again: the notice, then the whole screen.
start "$HOME_DIR" "$BUILD/tlv"
wait_for "X - Exit to DOS"
tmux -L "$SOCKET" resize-window -t =t: -x 60 -y 20
wait_for "needs a terminal of at least 80 x 25"
tmux -L "$SOCKET" resize-window -t =t: -x 80 -y 25
wait_for "X - Exit to DOS"
wait_for "TOLVANE! - Main Menu"
keys x
[[ $(wait_exit) == 0 ]] || fail "exit status after the resize"

# An 80 x 24 window (most emulators' default) is no trap: the notice says how to get the
# screen, and x, q and Escape leave with status 0, the terminal given back. A further shrink
# repaints the notice, wrapped to the window.
for key in x q Q Escape; do
    start "$HOME_DIR" "$BUILD/tlv"
    wait_for "X - Exit to DOS"
    tmux -L "$SOCKET" resize-window -t =t: -x 80 -y 24
    wait_for "This one is 80 x 24: make the"
    if [[ $key == x ]]; then
        tmux -L "$SOCKET" resize-window -t =t: -x 30 -y 10
        wait_for "x 10: make the"
        [[ $(screen_text | tr -d '\n ') == *"Tolvaneneedsaterminalofatleast80x25.Thisoneis30x10:makethewindowlarger,orpressxorEscapetoleave."* ]] ||
            fail "the notice in a window of 30 x 10 is cut: $(screen_text)"
    fi
    keys "$key"
    [[ $(wait_exit) == 0 ]] || fail "exit status after $key under the notice"
    expect_restored
done

# Ctrl-C ends the program as SIGINT does (status 130, the terminal given back), on the menu,
# in a field and under the notice; it is never typed into a field.
for where in menu field notice; do
    cp "$HOME_DIR/cityzone.db" "$WORK/cities.before"
    start "$HOME_DIR" "$BUILD/tlv"
    wait_for "X - Exit to DOS"
    case $where in
        field) keys 7; wait_for "observe"; keys C-e ;;
        notice) tmux -L "$SOCKET" resize-window -t =t: -x 80 -y 24; wait_for "This one is 80 x 24" ;;
    esac
    keys C-c
    [[ $(wait_exit) == 130 ]] || fail "exit status after Ctrl-C in the $where"
    expect_restored
    cmp -s "$HOME_DIR/cityzone.db" "$WORK/cities.before" || fail "Ctrl-C in the $where wrote the city file"
done

# NO_COLOR and VGA=BW: no colour in what the terminal shows (and colour without them).
has_colour() { tmux -L "$SOCKET" capture-pane -e -p -t =t: | grep -qE $'\e\\[[0-9;]*(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;[0-9;]*)?m'; }
for setting in VGA=colour NO_COLOR=1 VGA=BW VGA=bw; do
    start "$HOME_DIR" env "$setting" "$BUILD/tlv"
    wait_for "X - Exit to DOS"
    if [[ $setting == VGA=colour ]]; then has_colour || fail "no colour without NO_COLOR"
    elif has_colour; then fail "colour with $setting"; fi
    keys x
    [[ $(wait_exit) == 0 ]] || fail "exit status with $setting"
done
echo "terminal: ok"
