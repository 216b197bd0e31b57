# Helpers for the terminal tests: a private tmux server at 80 x 25, keys in, screens out.
# Usage: source lib.sh <build directory>
set -euo pipefail
# tmux shows the program's UTF-8 only under a UTF-8 locale; CI machines may have none set.
export LC_ALL=C.UTF-8
BUILD=$(cd "$1" && pwd)
WORK=$(mktemp -d)
RUNS=0
SOCKET="tlv-e2e-$$-0"
# Every start gets a server of its own: a killed server may still hold its socket for a while.
stop() { tmux -L "$SOCKET" kill-server 2>/dev/null || true; }
trap 'stop; [[ -n ${TLV_KEEP_WORK:-} ]] && echo "kept $WORK" >&2 || rm -rf "$WORK"' EXIT

fail() { echo "FAIL: $*" >&2; echo "--- screen ---" >&2; screen_text >&2 || true; exit 1; }

# start <directory> <command...>: runs the command in the directory; when it ends the terminal's
# modes and then its exit status are written to files (so that both are there once the status
# is), and the pane stays. E2E_TERM set but empty runs the command with TERM empty.
start() {
    local dir=$1; shift
    stop
    RUNS=$((RUNS + 1))
    SOCKET="tlv-e2e-$$-$RUNS"
    rm -f "$WORK/status" "$WORK/stty" "$WORK/pid"
    # The program never gets the right to set the system clock in a test.
    if command -v setpriv >/dev/null 2>&1; then set -- setpriv --bounding-set=-sys_time -- "$@"; fi
    # The program takes over the command's process, so its process id is the one written here.
    { printf 'echo $$ >%q; exec ' "$WORK/pid"; printf '%q ' "$@"; } >"$WORK/command"
    tmux -L "$SOCKET" -f /dev/null new-session -d -s t -x 80 -y 25 \
        "cd $(printf %q "$dir") && TERM=\${E2E_TERM-tmux-256color} bash $WORK/command; \
         s=\$?; stty -a >$WORK/stty; echo \$s >$WORK/status; sleep 600"
    tmux -L "$SOCKET" set-option -t =t: status off >/dev/null
}

# The year of a tz database folder's release ("# version 2026f" in its tzdata.zi).
release_year() { sed -n '1s/^# version \([0-9]\{4\}\)[a-z].*/\1/p' "$1/tzdata.zi"; }

# last_change <zone file>: the moment of its last listed change, as "YYYY-MM-DD HH:MM UTC"
# (zdump's, from the file itself).
last_change() {
    local utc
    utc=$(zdump -v -c 1900,2100 "$1" | awk '/isdst=/ && !/NULL/ {line=$0} END {print line}' |
        sed -E 's/^[^ ]+ +[A-Z][a-z]{2} ([A-Z][a-z]{2}) +([0-9]+) ([0-9:]+) ([0-9]+) UT .*/\2 \1 \4 \3 UTC/')
    date -u -d "$utc" '+%Y-%m-%d %H:%M UTC'
}

# Sessions are named as "=t:", the session t exactly: a bare "t" is looked up first as a window
# of the newest session, and a window named tlv (as tmux renames it) starts with t.
screen_text() { tmux -L "$SOCKET" capture-pane -p -t =t:; }
row() { screen_text | sed -n "${1}p"; }
keys() { tmux -L "$SOCKET" send-keys -t =t: "$@"; }
pane_pid() { tmux -L "$SOCKET" display-message -p -t =t: '#{pane_pid}'; }

# wait_for <text> [seconds]: until the screen shows the text.
wait_for() {
    local deadline=$((SECONDS + ${2:-5}))
    until screen_text | grep -qF -- "$1"; do
        ((SECONDS < deadline)) || fail "timed out waiting for: $1"
        sleep 0.05
    done
}

# wait_for_re <extended regular expression> [seconds]
wait_for_re() {
    local deadline=$((SECONDS + ${2:-5}))
    until screen_text | grep -qE -- "$1"; do
        ((SECONDS < deadline)) || fail "timed out waiting for: $1"
        sleep 0.05
    done
}

# wait_row_change <row> [seconds]: until the row shows something else than it does now (the
# clock line ticking). Generous: a loaded machine may be slow, and timing is not tested here.
wait_row_change() {
    local before deadline=$((SECONDS + ${2:-10}))
    before=$(row "$1")
    until [[ "$(row "$1")" != "$before" ]]; do
        ((SECONDS < deadline)) || fail "row $1 does not change"
        sleep 0.1
    done
}

# wait_exit [seconds]: until the program ended; prints its exit status.
wait_exit() {
    local deadline=$((SECONDS + ${1:-5}))
    until [[ -s $WORK/status ]]; do
        ((SECONDS < deadline)) || fail "the program did not end"
        sleep 0.05
    done
    cat "$WORK/status"
}

# The terminal is back in its normal modes: echo and canonical input on.
expect_restored() {
    grep -qE '(^| )echo( |$)' "$WORK/stty" || fail "echo was not restored"
    grep -qE '(^| )icanon( |$)' "$WORK/stty" || fail "canonical mode was not restored"
}

# The process id of the program running in the pane.
program_pid() {
    local deadline=$((SECONDS + 5))
    until [[ -s $WORK/pid ]]; do
        ((SECONDS < deadline)) || fail "the program did not start"
        sleep 0.05
    done
    cat "$WORK/pid"
}
