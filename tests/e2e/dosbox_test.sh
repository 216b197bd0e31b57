# The installation as DOS sees it: the program installs into a drive folder and edits its
# AUTOEXEC.BAT; DOSBox then boots from that folder as C:, runs the edited AUTOEXEC.BAT and
# writes its environment. A stand-in ZONE-FIX that exits with 1 must leave TZ=Daylight, one
# that exits with 0 TZ=Standard, for an ordinary directory and for a deep one.
source "$(dirname "$0")/lib.sh" "$1"

if ! command -v dosbox >/dev/null 2>&1; then
    echo "SKIPPED: dosbox is not installed (Debian package dosbox); the DOS check did not run"
    exit 0
fi

# A DOS program of five bytes: mov ax, 4C0xh; int 21h (end with exit status x).
stand_in() { printf "\\xB8\\x0$1\\x4C\\xCD\\x21"; }

boot() {  # boot <drive folder>: DOSBox runs its AUTOEXEC.BAT; prints the TZ it left
    cat >"$WORK/dosbox.conf" <<CONF
[sdl]
output=surface
[mixer]
nosound=true
[autoexec]
mount c "$1"
c:
call AUTOEXEC.BAT
set > C:\\SET.TXT
exit
CONF
    rm -f "$1/SET.TXT"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 \
        dosbox -conf "$WORK/dosbox.conf" -noconsole >"$WORK/dosbox.log" 2>&1 || true
    [[ -f $1/SET.TXT ]] || { cat "$WORK/dosbox.log" >&2; fail "DOSBox wrote no environment"; }
    tr -d '\r' <"$1/SET.TXT" | grep '^TZ=' || true
}

for target in TARNWELL 'UTILS\TOLVANE\TZ'; do
    DRIVE="$WORK/drive-${target//\\/-}"
    mkdir -p "$DRIVE/UTILS/TOLVANE"
    cp -r "$BUILD/home" "$DRIVE/HOME"
    printf '@ECHO OFF\r\nPATH C:\\\r\n' >"$DRIVE/AUTOEXEC.BAT"
    export TLV_DRIVE_C="$DRIVE"
    start "$DRIVE/HOME" "$BUILD/tlv"
    wait_for "X - Exit to DOS"
    keys 1
    wait_for "Enter Directory Name"
    keys Enter C-End
    keys -l "$target"
    keys F3
    wait_for "Press any key to continue"
    keys Space
    wait_for "is to add the following statement"
    keys F1
    wait_for "Has Been Backed-Up to"
    keys Escape
    wait_for "X - Exit to DOS"
    keys x
    [[ $(wait_exit) == 0 ]] || fail "exit status after installing into $target"
    folder="$DRIVE/${target//\\//}"
    [[ -f $folder/TLVMENU.BAT ]] || fail "no TLVMENU.BAT in $target"
    grep -qF "C:\\$target\\zone-fix C:\\$target" "$DRIVE/AUTOEXEC.BAT" ||
        fail "the statement for $target is not in AUTOEXEC.BAT"
    for status in 1 0; do
        stand_in "$status" >"$folder/zone-fix.com"
        expected=$([[ $status == 1 ]] && echo TZ=Daylight || echo TZ=Standard)
        got=$(boot "$DRIVE")
        [[ $got == "$expected" ]] ||
            fail "ZONE-FIX in $target ending with $status: DOS has '$got', not $expected"
    done
    echo "$target: TZ=Daylight after 1, TZ=Standard after 0"
done
unset TLV_DRIVE_C
echo "dosbox: ok"
