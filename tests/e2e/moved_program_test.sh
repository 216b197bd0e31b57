# tlv --home re-points a home's tlv.exe link that leads nowhere (the package that held the
# program removed) or to another tlv (installed elsewhere since) at the running program, and
# says so; a link of the user's own to something else stays, and that is said too. The home
# then starts. Through the real program in a terminal.
source "$(dirname "$0")/lib.sh" "$1"
export HOME="$WORK/user" XDG_DATA_HOME=
unset TLV_DRIVE_C
H="$WORK/h"
mkdir -p "$WORK/other/bin" "$WORK/mine"
printf '#!/bin/sh\necho another tlv\n' >"$WORK/other/bin/tlv"
printf '#!/bin/sh\nexec %q "$@"\n' "$BUILD/tlv" >"$WORK/mine/my-tlv"
chmod +x "$WORK/other/bin/tlv" "$WORK/mine/my-tlv"
program=$(readlink -f "$BUILD/tlv")

# where tlv.exe leads first | where it leads after | what standard error says ("" for nothing)
while IFS='|' read -r before after said; do
    before=${before//@/$WORK} after=${after//@/$WORK} said=${said//@/$WORK}
    after=${after//PROGRAM/$program} said=${said//PROGRAM/$program}
    rm -rf "$H"
    start "$WORK" "$BUILD/tlv" --home "$H"
    wait_for "TOLVANE! - Main Menu"
    keys x
    [[ $(wait_exit) == 0 ]] || fail "the home was not made"
    [[ $before == PROGRAM ]] || ln -sfn "$before" "$H/tlv.exe"
    start "$WORK" bash -c "exec $(printf %q "$BUILD/tlv") --home $(printf %q "$H") 2>$(printf %q "$WORK/err")"
    wait_for "TOLVANE! - Main Menu"
    keys x
    [[ $(wait_exit) == 0 ]] || fail "tlv.exe leading to $before: exit status"
    [[ $(readlink "$H/tlv.exe") == "$after" ]] ||
        fail "tlv.exe leading to $before: it leads to $(readlink "$H/tlv.exe"), not $after"
    if [[ -z $said ]]; then
        [[ ! -s $WORK/err ]] || fail "tlv.exe leading to $before: $(cat "$WORK/err")"
    else
        [[ $(cat "$WORK/err") == "$said" ]] || fail "tlv.exe leading to $before: $(cat "$WORK/err")"
    fi
    [[ ! -e $H/.tlv.exe.new ]] || fail "a new link was left beside tlv.exe"
    echo "tlv.exe leading to $before: now to $after"
done <<TABLE
@/gone/bin/tlv|PROGRAM|tlv: --home: @/h/tlv.exe led to @/gone/bin/tlv, which is gone: it now leads to PROGRAM
../gone/tlv|PROGRAM|tlv: --home: @/h/tlv.exe led to ../gone/tlv, which is gone: it now leads to PROGRAM
@/other/bin/tlv|PROGRAM|tlv: --home: @/h/tlv.exe led to @/other/bin/tlv, another tlv: it now leads to PROGRAM
@/mine/my-tlv|@/mine/my-tlv|tlv: --home: @/h/tlv.exe led to @/mine/my-tlv, not to this program (PROGRAM): left as it is
PROGRAM|$BUILD/tlv|
TABLE
echo "moved program: ok"
