# An 80 x 24 window shows the notice, which says how to get 25 rows and offers r, which asks the
# terminal for 80 x 25 (CSI 8;25;80 t). xterm under Xvfb, told to allow window operations,
# obeys: the window grows and the program goes on to its screens (the world clock's F7 then
# writes the city file). In tmux, which ignores the request, only the notice shows, and x
# leaves. Skipped (77) without xterm, Xvfb or xdotool.
source "$(dirname "$0")/lib.sh" "$1"
for tool in xterm Xvfb xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: no $tool"; exit 77; }
done
cp -r "$BUILD/home" "$WORK/home"

# In tmux: the notice with its advice; r changes nothing there; x leaves.
start "$WORK/home" "$BUILD/tlv"
wait_for "X - Exit to DOS"
tmux -L "$SOCKET" resize-window -t =t: -x 80 -y 24
wait_for "This one is 80 x 24"
flat=$(screen_text | tr -s ' \n' ' ')
for words in "For 25 rows from the start: xterm -geometry 80x25, or in tmux: resize-window -x 80 -y 25." \
    "Press r to ask this terminal for 80 x 25"; do
    [[ $flat == *"$words"* ]] || fail "the notice does not say: $words ($flat)"
done
keys r
sleep 0.3
screen_text | grep -qF "This one is 80 x 24" || fail "r in tmux: the notice went"
keys x
[[ $(wait_exit) == 0 ]] || fail "x under the notice in tmux: exit status"
expect_restored
echo "tmux at 80 x 24: the notice, r ignored, x leaves"

# In xterm under Xvfb: r grows the window and the screens go on.
XVFB_LOG="$WORK/xvfb.log"
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$XVFB_LOG" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; stop; rm -rf "$WORK"' EXIT
display=""
# One read with a long time limit: bash's read -t keeps what it had read when its time ran out,
# so short reads in a loop took the display number's digits as one line and its newline as an
# empty next one.
read -r -t 30 display <&3 || kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start: $(cat "$XVFB_LOG")"
[[ -n $display ]] || fail "Xvfb named no display"
export DISPLAY=":$display"
cat >"$WORK/inside" <<INSIDE
cd $(printf %q "$WORK/home")
(while :; do stty size >$(printf %q "$WORK/size.new") </dev/tty && mv $(printf %q "$WORK/size.new") $(printf %q "$WORK/size"); stty -a >$(printf %q "$WORK/modes.new") </dev/tty && mv $(printf %q "$WORK/modes.new") $(printf %q "$WORK/modes"); sleep 0.1; done) &
TERM=xterm-256color setpriv --bounding-set=-sys_time -- $(printf %q "$BUILD/tlv")
echo \$? >$(printf %q "$WORK/xterm.status")
kill %1
INSIDE
xterm -xrm 'XTerm*allowWindowOps: true' -geometry 80x24 -title tlv-window-test -e bash "$WORK/inside" &
xterm_pid=$!
window=$(xdotool search --sync --name tlv-window-test | head -1)
[[ -n $window ]] || fail "no xterm window"
until [[ -s $WORK/size ]]; do sleep 0.05; done
[[ $(cat "$WORK/size") == "24 80" ]] || fail "xterm started at $(cat "$WORK/size")"
# The program has its terminal once the terminal is raw: a key typed from then on is read at
# the notice (a fixed wait lost the key on a loaded machine).
deadline=$((SECONDS + 30))
until grep -q -- "-icanon" "$WORK/modes" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the program in xterm never took its terminal"
    sleep 0.05
done
xdotool windowfocus --sync "$window" key r
deadline=$((SECONDS + 10))
until [[ $(cat "$WORK/size" 2>/dev/null) == "25 80" ]]; do
    ((SECONDS < deadline)) || fail "r did not make xterm 80 x 25: $(cat "$WORK/size")"
    sleep 0.05
done
cp "$WORK/home/cityzone.db" "$WORK/cities.before"
inode=$(stat -c %i "$WORK/home/cityzone.db")
xdotool windowfocus --sync "$window" type 6
deadline=$((SECONDS + 10))
until [[ $(stat -c %i "$WORK/home/cityzone.db") != "$inode" ]]; do
    ((SECONDS < deadline)) || fail "the world clock's F7 wrote no city file: the screens did not go on"
    # (Once a second: an F7 that came before the world clock would open the city screen.)
    sleep 1
    xdotool windowfocus --sync "$window" key F7
done
# F7 left the world clock for the menu, where x ends the program; should the F7 have gone to
# the city screen instead, Escape leaves that first.
deadline=$((SECONDS + 10))
until [[ -s $WORK/xterm.status ]]; do
    ((SECONDS < deadline)) || fail "the program in xterm did not end"
    xdotool windowfocus --sync "$window" type x
    sleep 1
    [[ -s $WORK/xterm.status ]] || xdotool windowfocus --sync "$window" key Escape
    sleep 1
done
[[ $(cat "$WORK/xterm.status") == 0 ]] || fail "the program in xterm ended with $(cat "$WORK/xterm.status")"
wait "$xterm_pid" || true
echo "xterm at 80 x 24: r made it 80 x 25, and the screens went on"
echo "window size: ok"
