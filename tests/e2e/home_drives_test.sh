# tlv --home with any drive map: a home folder that no drive holds gets the first free letter
# (C: mapped elsewhere, as the README's TLV_DRIVE_C=~/dos/c does); one on a mapped drive finds
# its tlv.exe, the link to the program, wherever the link leads; and from either the
# installation into C: copies every companion under its own name (tlv.exe as a file).
source "$(dirname "$0")/lib.sh" "$1"

export XDG_DATA_HOME= TZ=Europe/London
# install_into_c: from the menu, drive C:, C:\TARNWELL, F3, the advice, Escape, leave.
install_into_c() {
    wait_for "X - Exit to DOS"
    keys 1
    wait_for "Enter Directory Name"
    keys C C-End
    keys -l TARNWELL
    keys F3
    wait_for "Press any key to continue"
    keys Space
    wait_for "is to add the following statement"
    keys Escape
    wait_for "X - Exit to DOS"
    keys x
    [[ $(wait_exit) == 0 ]] || fail "exit status after installing ($1)"
    local folder=$WORK/$1/c/TARNWELL
    [[ -f $folder/tlv.exe && ! -L $folder/tlv.exe ]] || fail "no tlv.exe file in C:\\TARNWELL ($1)"
    cmp -s "$folder/tlv.exe" "$BUILD/dos/tlv.exe" || fail "C:\\TARNWELL\\tlv.exe is not the DOS program ($1)"
    [[ ! -e $folder/tlv ]] || fail "the copy of tlv.exe is named after the link's target ($1)"
    for f in zone-fix.com daykeep.com preview.bat cityzone.db TLVMENU.BAT; do
        [[ -f $folder/$f ]] || fail "no $f in C:\\TARNWELL ($1)"
    done
}

for map in elsewhere home; do
    mkdir -p "$WORK/$map/c" "$WORK/$map/user"
    export HOME="$WORK/$map/user" TLV_DRIVE_C="$WORK/$map/c"
    if [[ $map == home ]]; then export TLV_DRIVE_H=$HOME; else unset TLV_DRIVE_H; fi
    start "$WORK" "$BUILD/tlv" --home
    install_into_c "$map"
    # The text options find the folder on its drive too.
    "$BUILD/tlv" --home --world >"$WORK/out" 2>"$WORK/err" ||
        fail "tlv --home --world with C: elsewhere ($map): $(cat "$WORK/err")"
    [[ $(wc -l <"$WORK/out") == 21 ]] || fail "tlv --home --world printed no 21 lines ($map)"
    echo "--home, C: elsewhere and the home on $([[ $map == home ]] && echo H: || echo D:): ok"
done
echo "home drives: ok"
