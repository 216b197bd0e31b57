# Text fields take printable characters only, in DOS too, where Ctrl-C is a key: typed into a
# city's name (Ctrl-E, the name cleared, AB, Ctrl-C, CD) it beeps and is not saved, and F7
# writes the name ABCD into CITYZONE.DB without the 03h that showed as a heart.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/dosbox_lib.sh"
source "$(dirname "$0")/dos_keys_lib.sh"
have_dosbox

DRIVE="$WORK/drive"
install_with_tlv "$DRIVE" TARNWELL
key_script "$DRIVE" 't 7' 'k 1205 7500' 't AB' 'k 2E03' 't CD' 'd TYPED' 'k 1C0D 4100' \
    'd MENU' 'k 011B' 'q'
boot_with_keys "$DRIVE" "1992-01-25 10:15:00" 'CD \TARNWELL' 'TLV' 'CD \'
shows "$DRIVE" MENU "TOLVANE! - Main Menu" || fail "F7 did not save the city file and leave"
shows "$DRIVE" TYPED "ABCD" || fail "the name field: $(dump_image "$DRIVE" TYPED | sed -n 1,25p)"
cities=$(in_dos "$DRIVE/TARNWELL" cityzone.db)
# The name's 20 bytes as the file holds them, as hex.
name=$(od -An -tx1 -v "$cities" | tr -d ' \n' | grep -o '41424344[0-9a-f]\{32\}' | head -1)
[[ $name == 41424344$(printf '20%.0s' {1..16}) ]] ||
    fail "the saved name is not ABCD and blanks: '${name:-no ABCD}' ($(od -c "$cities" | grep -m1 'A   B'))"
echo "tlv in DOS: Ctrl-C typed into a city name is not saved: ok"
