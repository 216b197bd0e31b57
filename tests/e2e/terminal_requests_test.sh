# What tlv asks of the terminal. The request that xterm send Alt as an ESC prefix goes out
# before the switch to the alternate screen (tmux passes it on only from the main screen),
# wrapped for tmux only when tmux is the terminal directly outside: not inside GNU screen within
# tmux, where it would show as text. The cursor style the user had is asked for, and the
# terminal's answer is what is given back on leaving (terminfo's reset only without one).
source "$(dirname "$0")/lib.sh" "$1"

request=$'\e[?1036s\e[?1036h'
wrapped=$'\ePtmux;\e\e[?1036s\e\e[?1036h\e\\'
# until_started: waits (at most 10 s) until tlv has painted its menu into the typescript.
until_started() {
    local i
    for i in $(seq 100); do
        grep -qa "Main Menu" "$WORK/typescript" 2>/dev/null && return 0
        sleep 0.1
    done
}
# bytes <TERM> <TMUX> <STY>: what tlv writes to the terminal from its start to x.
bytes() {
    rm -f "$WORK/typescript"
    (until_started; printf x) | env -u TMUX -u STY ${2:+TMUX=$2} ${3:+STY=$3} TERM=$1 \
        script -qfec "stty rows 25 cols 80; cd '$BUILD/home' && ../tlv" "$WORK/typescript" >/dev/null 2>&1 || true
    cat "$WORK/typescript"
}
# before <bytes> <first> <second>: whether first occurs, and before second.
before() {
    local text=$1 head=${1%%"$3"*}
    [[ $head != "$text" && $head == *"$2"* ]]
}
while IFS='|' read -r term tmux sty smcup want; do
    out=$(bytes "$term" "$tmux" "$sty")
    smcup=$(printf '%b' "$smcup")
    before "$out" "$request" "$smcup" || fail "$term: the Alt request is not sent before the alternate screen"
    case $want in
        wrapped) before "$out" "$wrapped" "$smcup" || fail "$term in tmux: no wrapped request first" ;;
        plain) [[ $out != *$'\ePtmux;'* ]] || fail "$term (TMUX '$tmux', STY '$sty'): a request wrapped for tmux" ;;
    esac
    echo "$term, TMUX '$tmux', STY '$sty': $want"
done <<'TABLE'
xterm-256color|||\e[?1049h|plain
tmux-256color|/tmp/tmux-0/default,1,0||\e[?1049h|wrapped
screen-256color|/tmp/tmux-0/default,1,0||\e[?1049h|wrapped
screen-256color|/tmp/tmux-0/default,1,0|123.pts-0.host|\e[?1049h|plain
screen-256color||123.pts-0.host|\e[?1049h|plain
TABLE
# The cursor style: answered (a blinking bar, 5), or not answered.
for answer in 5 none; do
    feed() {
        until_started
        [[ $answer == none ]] || printf '\eP1$r%s q\e\\' "$answer"
        sleep 0.5
        printf x
    }
    rm -f "$WORK/typescript"
    feed | env -u TMUX -u STY TERM=xterm-256color \
        script -qfec "stty rows 25 cols 80; cd '$BUILD/home' && ../tlv" "$WORK/typescript" >/dev/null 2>&1 || true
    out=$(cat "$WORK/typescript")
    [[ $out == *$'\eP$q q\e\\'* ]] || fail "no request for the cursor style"
    last=${out##*$'\e[H\e[2J'}  # what was sent after the last clear: the way out
    want=$([[ $answer == none ]] && echo $'\e[2 q' || echo $'\e['"$answer"' q')
    [[ $last == *"$want"* ]] || fail "the cursor style given back is not $(printf %q "$want")"
    [[ $answer == none || $last != *$'\e[2 q'* ]] || fail "terminfo's reset sent over the answer"
    echo "cursor style, answer $answer: ok"
done
echo "terminal requests: ok"
