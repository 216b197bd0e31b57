# The installation screen's first visit says where C:\TARNWELL will be on the host only when the
# drives are the host's own: no drive variable, and no drive tlv gave a home that lies on none.
# Nothing is installed: Escape leaves the screen, the advice and the batch screen.
source "$(dirname "$0")/lib.sh" "$1"

unset $(compgen -v TLV_DRIVE_) 2>/dev/null || true
export XDG_DATA_HOME= HOME="$WORK/user" TZ=Europe/London
mkdir -p "$WORK/user" "$WORK/c"
cp -r "$BUILD/home" "$WORK/HOME"
note='Note: -- C:\TARNWELL will be /TARNWELL here (TLV_DRIVE_C moves C:)'

# look_at_install <what> <expected row 25>: the menu's choice 1, its help line, then out.
look_at_install() {
    wait_for "X - Exit to DOS" 10
    keys 1
    wait_for "Enter Drive Letter: C"
    [[ "$(row 25 | sed 's/ *$//')" == "$2" ]] || fail "row 25 of the installation screen ($1)"
    keys Escape
    wait_for "Press any key to continue"
    keys Space
    wait_for "is to add the following statement"
    keys Escape
    wait_for "X - Exit to DOS"
    keys x
    [[ $(wait_exit) == 0 ]] || fail "exit status ($1)"
    [[ ! -e /TARNWELL || -e "$WORK/tarnwell-was-there" ]] || fail "/TARNWELL made ($1)"
}
[[ -e /TARNWELL ]] && touch "$WORK/tarnwell-was-there"

start "$WORK/HOME" "$BUILD/tlv"
look_at_install "the host's own drives" "$note"
start "$WORK/HOME" env TLV_DRIVE_C="$WORK" "$BUILD/tlv"
look_at_install "C: mapped to a folder" ""
start "$WORK" env TLV_DRIVE_C="$WORK/c" "$BUILD/tlv" --home "$WORK/made"
look_at_install "a home given a drive of its own" ""
echo "install note: ok"
