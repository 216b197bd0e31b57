# An installation into the folder the program runs from, or into a Linux home, is refused
# with that reason before anything is copied: the DOS build would replace the home's tlv.exe,
# the Linux program, and ./tlv.exe would then fail with "Exec format error". From a copied home
# and from a --home folder, through the menu's choice 1 in a real terminal.
source "$(dirname "$0")/lib.sh" "$1"

DRIVE="$WORK/drive"
mkdir -p "$DRIVE"
cp -r "$BUILD/home" "$DRIVE/HOME"
cp -r "$BUILD/home" "$DRIVE/OTHER"
export TLV_DRIVE_C=$DRIVE XDG_DATA_HOME= HOME="$WORK/user"
start "$WORK" "$BUILD/tlv" --home "$DRIVE/MADE"
wait_for "TOLVANE! - Main Menu"
keys x
[[ $(wait_exit) == 0 && -L $DRIVE/MADE/tlv.exe ]] || fail "--home made no home"
listing() { (cd "$DRIVE" && find . -printf '%p %s %l\n' | sort); }

# how it starts | the directory typed | the message on row 25
while IFS='|' read -r how typed message; do
    before=$(listing)
    case $how in
        copied) start "$DRIVE/HOME" "$BUILD/tlv" ;;
        --home) start "$WORK" "$BUILD/tlv" --home "$DRIVE/MADE" ;;
    esac
    wait_for "TOLVANE! - Main Menu"
    keys 1
    wait_for "Enter Drive Letter: C"
    keys Enter C-End
    keys -l "$typed"
    keys F3
    wait_for "$message"
    [[ $(row 25) == "$message"* ]] || fail "$how, into $typed: row 25 is $(row 25)"
    # Left: the start-up batch screen follows, as always, and is left too.
    keys Escape
    wait_for "Press any key to continue"
    keys Space
    wait_for "autoexec.bat"
    keys Escape
    wait_for "TOLVANE! - Main Menu"
    keys x
    [[ $(wait_exit) == 0 ]] || fail "$how, into $typed: exit status"
    [[ $(listing) == "$before" ]] || fail "$how, into $typed: files changed: $(diff <(echo "$before") <(listing))"
    echo "$how, into $typed: refused"
done <<'TABLE'
copied|HOME|Cannot install into C:\HOME: tlv runs from there
copied|home|Cannot install into C:\HOME: tlv runs from there
copied|OTHER|Cannot install into C:\OTHER: a Linux tlv home (it has tlvdos.exe)
--home|MADE|Cannot install into C:\MADE: tlv runs from there
--home|HOME|Cannot install into C:\HOME: a Linux tlv home (it has tlvdos.exe)
TABLE
# The homes' programs still run.
for home in HOME MADE; do
    "$DRIVE/$home/tlv.exe" --version >/dev/null || fail "$home/tlv.exe does not run"
done
echo "install refusals: ok"
