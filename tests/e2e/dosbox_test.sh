# The installation as DOS sees it: the program installs into a drive folder and edits its
# AUTOEXEC.BAT; DOSBox then boots from that folder as C:, runs the edited AUTOEXEC.BAT and
# writes its environment. For an ordinary directory, a deep one and names that DOS cuts to
# 8.3: TLVMENU.BAT starts TLV.EXE, the menu, which X leaves back to DOS; the Linux program is
# no longer there to be run by mistake; a ZONE-FIX that exits with 1 leaves
# TZ=Daylight, one that exits with 0 TZ=Standard; the real ZONE-FIX, TZ=Daylight in July.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/dosbox_lib.sh"
have_dosbox

# In place of ZONE-FIX, a DOS program of five bytes: mov ax, 4C0xh; int 21h (end with exit status x).
exits_with() { printf "\\xB8\\x0$1\\x4C\\xCD\\x21"; }

# typed=made: the directory as typed, and as DOS names it.
for pair in TARNWELL=TARNWELL 'UTILS\TOLVANE\TZ=UTILS\TOLVANE\TZ' TOLVANESOFT=TOLVANES \
    LONGNAME.TEXT=LONGNAME.TEX; do
    typed=${pair%%=*} target=${pair#*=}
    DRIVE="$WORK/drive-${target//\\/-}"
    mkdir -p "$DRIVE/UTILS/TOLVANE"
    install_with_tlv "$DRIVE" "$typed"
    folder="$DRIVE/${target//\\//}"
    [[ -f $folder/TLVMENU.BAT ]] || fail "no TLVMENU.BAT in $target"
    grep -qF "C:\\$target\\zone-fix C:\\$target" "$DRIVE/AUTOEXEC.BAT" ||
        fail "the statement for $target is not in AUTOEXEC.BAT"
    # TLVMENU.BAT ends in TLV, which DOS finds as TLV.EXE, the DOS build: X typed ahead
    # leaves its menu, and DOS goes on.
    cmp -s "$folder/tlv.exe" "$BUILD/dos/tlv.exe" ||
        fail "tlv.exe in $target is not the DOS build"
    [[ ! -e $folder/TLV.COM ]] || fail "the installer wrote TLV.COM into $target"
    cp "$BUILD/dos/stuffkey.com" "$DRIVE/STUFFKEY.COM"
    boot "$DRIVE" "" 'C:\STUFFKEY.COM x' "CALL C:\\$target\\TLVMENU.BAT" \
        'IF NOT ERRORLEVEL 1 ECHO went on > C:\NEXT.TXT'
    [[ -f $DRIVE/NEXT.TXT ]] || fail "DOS did not go on after TLVMENU.BAT in $target"
    rm -f "$DRIVE/NEXT.TXT"
    for status in 1 0; do
        exits_with "$status" >"$folder/zone-fix.com"
        expected=$([[ $status == 1 ]] && echo TZ=Daylight || echo TZ=Standard)
        boot "$DRIVE"
        got=$(dos_tz "$DRIVE")
        [[ $got == "$expected" ]] ||
            fail "ZONE-FIX in $target ending with $status: DOS has '$got', not $expected"
    done
    cp "$BUILD/home/zone-fix.com" "$folder/zone-fix.com"
    boot "$DRIVE" "2026-07-01 12:00:10"
    [[ $(dos_tz "$DRIVE") == TZ=Daylight ]] || fail "the real ZONE-FIX in $target: $(dos_tz "$DRIVE")"
    echo "$typed as $target: TZ=Daylight after 1, TZ=Standard after 0 and in July"
done
echo "dosbox: ok"
