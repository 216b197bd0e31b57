# A save into a folder DOS may not write says so: TLV.EXE runs from C:\TARNWELL, a host folder
# without write permission (DOSBox run without the rights to override it), and F7 on the
# rules screen says the folder is read-only, where DOSBox's answer (2, file not found) once
# read "(no such file?)"; LOCALDST.DB stays as it was.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/dosbox_lib.sh"
source "$(dirname "$0")/dos_keys_lib.sh"
have_dosbox

DRIVE="$WORK/drive"
install_with_tlv "$DRIVE" TARNWELL
rules=$(in_dos "$DRIVE/TARNWELL" localdst.db)
before=$(od -An -tx1 "$rules" 2>/dev/null || echo none)
chmod a-w "$DRIVE/TARNWELL"
trap 'chmod u+w "$DRIVE/TARNWELL"; stop; rm -rf "$WORK"' EXIT
key_script "$DRIVE" 't 5' 'k 1C0D 1C0D 1C0D 1C0D 5100' 'k 4100' 'd SAVED' 'k 011B' 'k 011B' 'q'
BOOT_WITHOUT_OVERRIDE=1 boot_with_keys "$DRIVE" "1992-01-25 10:15:00" 'CD \TARNWELL' 'TLV' 'CD \'
message=$(dump_image "$DRIVE" SAVED | sed -n 25p)
[[ $message == *"could not be saved (read-only folder?)"* ]] ||
    fail "F7 in a folder DOS may not write says: '$message'"
[[ $(od -An -tx1 "$rules" 2>/dev/null || echo none) == "$before" ]] || fail "LOCALDST.DB changed"
echo "tlv in DOS: F7 in a read-only folder says so: ok"
