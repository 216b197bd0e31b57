# bash's completion of tlv, driven in a real interactive bash in tmux: Tab completes the
# options, the folders of --home (as two words and after =), the tz zones and city names of
# --set-rule and the city names of --changes (those of the line's --home folder, typed in any
# case, apostrophes left out, blanks quoted). Skipped (77) without bash-completion.
source "$(dirname "$0")/lib.sh" "$1"
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
FRAMEWORK=/usr/share/bash-completion/bash_completion
[[ -r $FRAMEWORK ]] || { echo "SKIP: bash-completion is not installed"; exit 77; }
H="$WORK/h"
cp -r "$BUILD/home" "$H"
mkdir -p "$WORK/folder-one"
cat >"$WORK/bashrc" <<RC
PS1='$ '
source $FRAMEWORK
source $(printf %q "$SOURCE/packaging/bash-completion/tlv")
RC
start "$WORK" env PATH="$BUILD:$PATH" TZDIR="$BUILD/tests/test-tz-small" INPUTRC=/dev/null HOME="$WORK" \
    bash --noprofile --rcfile "$WORK/bashrc" -i
wait_for '$'

# what is typed (@ is $WORK) | the keys | what the line (or the list below it) shows then
while IFS='|' read -r typed tabs shown; do
    typed=${typed//@/$WORK} shown=${shown//@/$WORK}
    keys C-u C-l
    sleep 0.1
    keys -l "$typed"
    for tab in $tabs; do keys "$tab"; done
    deadline=$((SECONDS + 5))
    until screen_text | grep -qF -- "$shown"; do
        ((SECONDS < deadline)) || fail "$typed + $tabs: the screen does not show '$shown': $(screen_text | grep .)"
        sleep 0.05
    done
    echo "$typed + $tabs: $shown"
done <<'TABLE'
tlv --upd|Tab|$ tlv --update-cities
tlv --ver|Tab|$ tlv --version
tlv --world --a|Tab|$ tlv --world --at
tlv --home @/folder-o|Tab|$ tlv --home @/folder-one/
tlv --home=@/folder-o|Tab|$ tlv --home=@/folder-one/
tlv --home @/h --changes 2027 lond|Tab|$ tlv --home @/h --changes 2027 london
tlv --home @/h --changes 2027 LOND|Tab|$ tlv --home @/h --changes 2027 london
tlv --changes=2027 --home @/h lond|Tab|$ tlv --changes=2027 --home @/h london
tlv --home=@/h --changes 2027 new\ y|Tab|$ tlv --home=@/h --changes 2027 new\ york
tlv --home @/h --changes 2027 new\ |Tab Tab|new\ delhi  new\ york
tlv --home @/h --set-rule st\ johns,|Tab|$ tlv --home @/h --set-rule st\ johns\,\ antigua
tlv --home @/h --set-rule Europe/Lo|Tab|$ tlv --home @/h --set-rule Europe/London
tlv --home @/h --set-rule=Europe/Lo|Tab|$ tlv --home @/h --set-rule=Europe/London
TABLE
keys C-u C-d
[[ $(wait_exit) == 0 ]] || fail "bash did not end"

# Where it is installed (share/bash-completion/completions below a prefix that XDG_DATA_DIRS
# names, as /usr/local/share is by default), bash-completion loads it at the first Tab.
# (Placed by hand: an install here would write the build's install manifest, which another
# test reads.)
mkdir -p "$WORK/prefix/share/bash-completion/completions"
cp "$SOURCE/packaging/bash-completion/tlv" "$WORK/prefix/share/bash-completion/completions/tlv"
printf 'PS1="$ "\nsource %q\n' "$FRAMEWORK" >"$WORK/bashrc"
start "$WORK" env PATH="$BUILD:$PATH" INPUTRC=/dev/null HOME="$WORK" \
    XDG_DATA_DIRS="$WORK/prefix/share:/usr/share" bash --noprofile --rcfile "$WORK/bashrc" -i
wait_for '$'
keys -l "tlv --update-c"
keys Tab
wait_for '$ tlv --update-cities'
keys C-u C-d
echo "loaded from \$XDG_DATA_DIRS: ok"
echo "completion: ok"
