# Installing again from inside DOS, as a user does after installing from Linux: F3 into a
# folder that exists (DOSBox gives it the attributes 30h, directory and archive) shows the note
# and installs there; the batch screen's first F1 finishes an AUTOEXEC.BAT edit that was cut
# short (its backup a copy of it, the lines not yet in), the second is refused as done before
# (DOS answers 5 for the backup's name that exists), and AUTOEXEC.BAT has the lines once.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/dosbox_lib.sh"
source "$(dirname "$0")/dos_keys_lib.sh"
have_dosbox

DRIVE="$WORK/drive"
install_with_tlv "$DRIVE" TARNWELL
mkdir -p "$DRIVE/EXISTS"
# An edit cut short: the backup made, the file not yet replaced.
autoexec=$(in_dos "$DRIVE" autoexec.bat)
rm -f "$(in_dos "$DRIVE" autoexec.day)"
cp "$autoexec" "$DRIVE/AUTOEXEC.DAY"
before=$(cat "$autoexec")

export BOOT_AT_PROMPT=1
key_script "$DRIVE" \
    't C:\TARNWELL\TLVMENU' 'k 1C0D' \
    't 1' 'k 1C0D 7500' 't EXISTS' 'k 1C0D' 'd NOTE' 'k 3D00' 'k 3920' 'd BATCH' \
    'k 3B00' 'd FIRST' 'k 3B00' 'd SECOND' 'k 011B' 'd MENU' 'k 011B' \
    't exit' 'k 1C0D'
boot_with_keys "$DRIVE" "1992-01-25 10:15:00"

note=$(dump_image "$DRIVE" NOTE | sed -n 25p)
[[ $note == "Note: -- C:\\EXISTS Already Exists, Press [F3] if you wish to continue."* ]] ||
    fail "no note on the existing folder: '$note'"
shows "$DRIVE" BATCH "is to add the following statement" ||
    fail "F3 into C:\\EXISTS did not install: $(dump_image "$DRIVE" BATCH | sed -n 25p)"
for f in zone-fix.com daykeep.com cityzone.db preview.bat tlv.exe; do
    [[ -s $(in_dos "$DRIVE/EXISTS" "$f") ]] || fail "$f was not copied into C:\\EXISTS"
done
echo "tlv in DOS: F3 into an existing folder: ok"

first=$(dump_image "$DRIVE" FIRST | sed -n 25p)
[[ $first == "(c:\\autoexec.BAT Has Been Backed-Up to c:\\autoexec.DAY)"* ]] ||
    fail "the first F1 did not finish the cut-short edit: '$first'"
second=$(dump_image "$DRIVE" SECOND | sed -n 25p)
[[ $second == "c:\\autoexec.DAY Already Exists, You've Probably Done This File Previously."* ]] ||
    fail "the second F1: '$second'"
[[ $(cat "$(in_dos "$DRIVE" autoexec.day)") == "$before" ]] || fail "AUTOEXEC.DAY is not the old file"
[[ $(grep -cF 'C:\EXISTS\zone-fix C:\EXISTS' "$autoexec") == 1 ]] ||
    fail "AUTOEXEC.BAT has the lines other than once: $(cat "$autoexec")"
echo "tlv in DOS: F1 twice on AUTOEXEC.BAT: ok"
