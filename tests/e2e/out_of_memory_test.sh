# Out of memory (ulimit -v) ends tlv with one line, "tlv: out of memory", the terminal given
# back and status 1, at every limit at which the program gets to run at all (below that the
# dynamic loader fails, 127, before any of it runs); never std::terminate's abort (134) with
# the terminal raw. The limits step from where the loader fails to where all is well, for the
# menu and its screens in a real terminal, and for a text option. The sanitizer build reserves
# terabytes of shadow memory, which no such limit allows: it skips.
source "$(dirname "$0")/lib.sh" "$1"
if grep -qa AddressSanitizer "$BUILD/tlv"; then echo "SKIP: the sanitizer build"; exit 77; fi
cp -r "$BUILD/home" "$WORK/home"

# outcome <status> <what>: one of the three endings a limit may give, else a failure.
outcome() {
    local status=$1 what=$2 err
    err=$(cat "$WORK/err")
    case $status in
        0) [[ -z $err ]] || fail "$what: ended well but said: $err" ;;
        1) [[ $err == "tlv: out of memory" ]] || fail "$what: status 1 with: $err" ;;
        127) [[ $err == *"error while loading shared libraries"* ]] || fail "$what: 127 with: $err" ;;
        *) fail "$what: status $status ($err)" ;;
    esac
}

# Find the lowest limit at which --version runs to its end, from above.
ends=()
for limit in $(seq 4000 100 40000); do
    set +e
    (ulimit -v "$limit" && exec "$BUILD/tlv" --version) >/dev/null 2>"$WORK/err"
    status=$?
    set -e
    outcome "$status" "--version at ulimit -v $limit"
    ends+=("$status")
    [[ $status == 0 ]] && break
done
[[ " ${ends[*]} " == *" 0 "* ]] || fail "--version never ran to its end"
lowest=$limit
[[ " ${ends[*]} " == *" 127 "* ]] || echo "(the loader never failed down to 4000 KiB)"

# From just below that limit upwards: the menu, the world clock (6) and the city screen (7),
# and --changes, each either works or says the one line with the terminal given back.
seen=""
for limit in $(seq $((lowest - 200)) 20 $((lowest + 400))) $(seq $((lowest + 500)) 500 $((lowest + 8000))); do
    for choice in "" 6 7; do
        what="tlv $choice at ulimit -v $limit"
        start "$WORK/home" bash -c "ulimit -v $limit; exec $(printf %q "$BUILD/tlv") $choice 2>$(printf %q "$WORK/err")"
        deadline=$((SECONDS + 10))
        until [[ -s $WORK/status ]] || screen_text | grep -qE "Enter Choice|Press \[F1\]|Escape"; do
            ((SECONDS < deadline)) || fail "$what: neither a screen nor an end"
            sleep 0.05
        done
        if [[ ! -s $WORK/status ]]; then
            # (A screen is left with Escape; the menu then waits, and x ends it.)
            if [[ -n $choice ]]; then
                keys Escape
                wait_for "Enter Choice"
            fi
            keys x
        fi
        status=$(wait_exit)
        outcome "$status" "$what"
        expect_restored
        seen+=" $status"
    done
    set +e
    (cd "$WORK/home" && ulimit -v "$limit" && exec "$BUILD/tlv" --changes 2027) >/dev/null 2>"$WORK/err"
    status=$?
    set -e
    [[ $status == 0 ]] && : >"$WORK/err"
    outcome "$status" "--changes at ulimit -v $limit"
done
[[ $seen == *" 0"* ]] || fail "the menu never ran"
echo "endings seen (status x times):$(tr ' ' '\n' <<<"$seen" | grep . | sort | uniq -c | awk '{printf " %s x%s", $2, $1}')"
echo "out of memory: ok"
