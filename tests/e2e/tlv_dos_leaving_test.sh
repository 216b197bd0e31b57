# Leaving TLV.EXE gives DOS the cursor it had: a shape set at the prompt before the program
# started (scan lines 5 to 7, by a .COM of four instructions) is the shape after Escape, at a
# prompt that works; the program's own screens had the normal cursor meanwhile.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/dosbox_lib.sh"
source "$(dirname "$0")/dos_keys_lib.sh"
have_dosbox

DRIVE="$WORK/drive"
install_with_tlv "$DRIVE" TARNWELL
# MOV AH,01h; MOV CX,0507h; INT 10h; RET
printf '\xB4\x01\xB9\x07\x05\xCD\x10\xC3' >"$DRIVE/CURSOR.COM"
export BOOT_AT_PROMPT=1
key_script "$DRIVE" 't C:\CURSOR' 'k 1C0D' 'd BEFORE' 't C:\TARNWELL\TLVMENU' 'k 1C0D' 'd MENU' \
    'k 011B' 'd PROMPT' 't exit' 'k 1C0D'
boot_with_keys "$DRIVE" "1992-01-25 10:15:00"
# shape_of <NAME>: the cursor's scan lines in the dump (CX of INT 10h 03h at offset 4017).
shape_of() { od -An -tx1 -j4017 -N2 "$DRIVE/$1.DMP" | awk '{print $2 $1}'; }
[[ $(shape_of BEFORE) == 0507 ]] || fail "the shape set at the prompt did not take: $(shape_of BEFORE)"
shows "$DRIVE" MENU "TOLVANE! - Main Menu" || fail "TLVMENU did not start the program"
[[ $(shape_of PROMPT) == 0507 ]] || fail "the cursor after Escape has the scan lines $(shape_of PROMPT), not 0507"
shows "$DRIVE" PROMPT 'C:\' || fail "no DOS prompt after Escape: $(dump_image "$DRIVE" PROMPT)"
echo "tlv in DOS: Escape gives the cursor back as DOS had it: ok"
