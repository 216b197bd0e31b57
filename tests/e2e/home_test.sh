# tlv --home: a new folder is made from the installed data with the user's own city as the
# home city, the program starts there, an existing folder is left as it is (but for the
# stand-ins of earlier versions), and options that tlv does not have are refused.
source "$(dirname "$0")/lib.sh" "$1"

export HOME="$WORK/user" XDG_DATA_HOME=
mkdir -p "$HOME"
FOLDER="$HOME/.local/share/tolvane"

# The world clock's home city (slot 1) is <name> (from the menu, or with the world clock
# already open); then back to the menu and out with 0.
expect_home_city() {  # expect_home_city <name> <what>
    row 1 | grep -q "^ Around the World in 24 Hours" || keys 6
    wait_for_re "^ Around the World in 24 Hours"  # the world clock's title, not the menu's line
    row 3 | grep -qE "^ $1 " || fail "$2: the home city is not $1: $(row 3)"
    keys Escape
    wait_for "X - Exit to DOS"
    keys x
    [[ $(wait_exit) == 0 ]] || fail "exit status of $2"
}

# The first start makes the folder: TZ=Asia/Tokyo puts TOKYO in the world clock's home slot.
export TZ=Asia/Tokyo
start "$WORK" "$BUILD/tlv" --home
wait_for "X - Exit to DOS"
for f in zone-fix.com daykeep.com preview.bat cityzone.db; do
    [[ -f $FOLDER/$f ]] || fail "--home made no $f"
done
[[ -L $FOLDER/tlv.exe && $(readlink "$FOLDER/tlv.exe") == "$(readlink -f "$BUILD/tlv")" ]] ||
    fail "tlv.exe is not a link to the program"
expect_home_city TOKYO "tlv --home"

# The folder is the user's now: a second start changes nothing in it, whatever the zone.
printf 'X' | dd of="$FOLDER/cityzone.db" bs=1 seek=100 conv=notrunc status=none
cp "$FOLDER/cityzone.db" "$WORK/cities.kept"
export TZ=Europe/Berlin
start "$WORK" "$BUILD/tlv" --home
wait_for "X - Exit to DOS"
keys x
[[ $(wait_exit) == 0 ]] || fail "exit status of the second tlv --home"
cmp -s "$FOLDER/cityzone.db" "$WORK/cities.kept" || fail "--home wrote over an existing city file"

# A folder made by an earlier version holds the stand-ins of ZONE-FIX and PREVIEW.BAT: the next
# start puts the real ones in their place; a file of the user's own under those names stays.
OLD="$WORK/old"
mkdir -p "$OLD"
note=" is a stand-in: the real program is a separate part of Tolvane."
{ printf '\xBA\x0C\x01\xB4\x09\xCD\x21\xB8\x00\x4C\xCD\x21'; printf 'ZONE-FIX%s\r\n$' "$note"; } \
    >"$OLD/zone-fix.com"
printf '@echo off\r\necho PREVIEW.BAT%s\r\n' "$note" >"$OLD/preview.bat"
cp -r "$OLD" "$WORK/own"
printf '@ECHO OFF\r\nECHO my own preview\r\n' >"$WORK/own/preview.bat"
for folder in "$OLD" "$WORK/own"; do
    start "$WORK" "$BUILD/tlv" --home "$folder"
    wait_for "X - Exit to DOS"
    keys x
    [[ $(wait_exit) == 0 ]] || fail "exit status of tlv --home $folder"
    cmp -s "$folder/zone-fix.com" "$BUILD/share/tolvane/zone-fix.com" ||
        fail "the ZONE-FIX stand-in in $folder was not replaced"
done
cmp -s "$OLD/preview.bat" "$BUILD/share/tolvane/preview.bat" ||
    fail "the PREVIEW.BAT stand-in was not replaced"
grep -q "my own preview" "$WORK/own/preview.bat" || fail "--home wrote over the user's PREVIEW.BAT"

# A folder named on the command line, and a zone the file knows by another name (a link).
export TZ=Asia/Calcutta
start "$WORK" "$BUILD/tlv" --home "$WORK/other" 6
wait_for_re "^ Around the World in 24 Hours"  # the world clock's title, not the menu's line
expect_home_city KOLKATA "tlv --home DIR with TZ=Asia/Calcutta"

# The word after --home: a menu choice is the choice (the folder the default one), ./6 the
# folder; --help and --version anywhere make no folder.
start "$WORK" "$BUILD/tlv" --home 6
wait_for_re "^ Around the World in 24 Hours"
[[ ! -e $WORK/6 ]] || fail "tlv --home 6 made a folder 6"
expect_home_city TOKYO "tlv --home 6"
start "$WORK" "$BUILD/tlv" --home ./6
wait_for "X - Exit to DOS"
keys x
[[ $(wait_exit) == 0 ]] || fail "exit status of tlv --home ./6"
[[ -f $WORK/6/cityzone.db ]] || fail "tlv --home ./6 made no folder 6"
for words in "--home --help" "--help --home" "--home --version" "--home $WORK/never --help"; do
    # shellcheck disable=SC2086
    HOME="$WORK/fresh" "$BUILD/tlv" $words >/dev/null || fail "tlv $words failed"
    [[ ! -e $WORK/fresh && ! -e $WORK/never ]] || fail "tlv $words made a folder"
done

# Options tlv does not have: a usage line, status 64, the terminal untouched.
start "$WORK" "$BUILD/tlv" --frobnicate
[[ $(wait_exit) == 64 ]] || fail "exit status of an unknown option"
wait_for "tlv: no such option: --frobnicate"
wait_for "Usage: tlv [--home [DIR]] [CHOICE]"
echo "home: ok"
