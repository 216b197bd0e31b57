# The screen service in a real terminal: painted text, the clock line, DOS key codes, and the
# terminal given back after a normal end and after SIGTERM.
source "$(dirname "$0")/lib.sh" "$1"

for E2E_TERM in tmux-256color xterm-256color screen-256color xterm linux; do
export E2E_TERM
start "$WORK" "$BUILD/tlv-keys"
wait_for "Key test: press keys, F10 ends"
wait_for "☺☻♥♦♣♠"
row 12 | grep -qF "☺☻♥♦♣♠ ░▒▓█ ─┼│" || fail "code page 437 glyphs"
row 3 | grep -qF "╔═══" || fail "double frame"
wait_row_change 1  # the clock line moves

check_key() {  # check_key <shown text> <tmux key>
    keys "$2"
    wait_for_re "Last key:  $1( |\$)" 10
}
# tmux key name, then what the program shows.
while read -r key shown; do
    check_key "$shown" "$key"
done <<'KEYS'
F7 scan 65
F1 scan 59
F5 scan 63
S-F1 scan 84
C-F7 scan 100
M-F2 scan 105
Home scan 71
End scan 79
PPage scan 73
NPage scan 81
Up scan 72
Down scan 80
Left scan 75
Right scan 77
IC scan 82
DC scan 83
C-Left scan 115
C-Right scan 116
C-End scan 117
C-NPage scan 118
C-Home scan 119
C-PPage scan 132
Tab control 9
BTab scan 15
Enter control 13
Escape control 27
M-r scan 19
C-e char 5
a char 97
é char 130
BSpace control 8
C-h control 127
KPEnter control 13
KEYS

# A lone Escape arrives on its own once the escape delay has passed, with nothing after it. (How
# soon is the performance table's business: a bound here failed on a loaded machine.)
keys a
wait_for_re "Last key:  char 97( |\$)" 10
keys Escape
wait_for_re "Last key:  control 27( |\$)" 10

keys F10
[[ $(wait_exit) == 0 ]] || fail "exit status after F10"
expect_restored
done

# SIGTERM while the program waits: the terminal is restored and the status is 128 + 15.
start "$WORK" "$BUILD/tlv-keys"
wait_for "Key test"
kill -TERM "$(program_pid)" || fail "no program to signal"
[[ $(wait_exit) == 143 ]] || fail "exit status after SIGTERM"
expect_restored
echo "keys: ok"
