# A save on a full disk in DOS keeps the old file whole: TLV.EXE runs from a 1.44 MB FAT image
# (mkfs.fat, filled with mtools but for one cluster, where the new LOCALDST.DB needs two), F7
# on the rules screen says the disk is full, LOCALDST.DB is the old file byte for byte, no file
# of the save is left, and fsck.fat finds the image sound. (DOSBox reports a write it has no
# cluster for complete and puts the bytes over the root directory: the save must not write.)
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/dosbox_lib.sh"
source "$(dirname "$0")/dos_keys_lib.sh"
have_dosbox
for tool in mkfs.fat fsck.fat mcopy mdir; do
    command -v $tool >/dev/null 2>&1 || PATH=$PATH:/usr/sbin:/sbin
    command -v $tool >/dev/null 2>&1 || {
        echo "SKIPPED: $tool is not installed (dosfstools, mtools); the DOS check did not run"
        exit 77
    }
done

DRIVE="$WORK/drive"
install_with_tlv "$DRIVE" TARNWELL
# A rule to keep: the one F7 wrote on Linux would do as well; any 536 bytes the screen reads.
TLV_DRIVE_C="$DRIVE" start "$DRIVE/TARNWELL" env TLV_DRIVE_C="$DRIVE" "$BUILD/tlv"
wait_for "X - Exit to DOS"
keys 5
wait_for "on the First  Sunday    of April"
keys F7
wait_for "X - Exit to DOS"
keys x
[[ $(wait_exit) == 0 ]] || fail "the Linux program's exit status"
stop
old="$WORK/localdst.old"
cp "$(in_dos "$DRIVE/TARNWELL" localdst.db)" "$old"

IMAGE="$WORK/full.img"
export MTOOLS_SKIP_CHECK=1
free_bytes() { mdir -i "$IMAGE" :: | sed -n 's/^ *\([0-9 ]*\) bytes free.*/\1/p' | tr -d ' '; }
# full_image <bytes left>: the installation on a fresh image, filled but for that many bytes
# (the image's clusters are 512 bytes).
full_image() {
    rm -f "$IMAGE"
    mkfs.fat -C "$IMAGE" 1440 >/dev/null
    mmd -i "$IMAGE" ::TARNWELL
    local f free
    for f in "$DRIVE"/TARNWELL/*; do
        mcopy -i "$IMAGE" "$f" "::TARNWELL/$(basename "$f" | tr a-z A-Z)"
    done
    free=$(free_bytes)
    [[ -n $free && $free -gt $1 ]] || fail "mdir gives no free space: $(mdir -i "$IMAGE" ::)"
    head -c $((free - $1)) /dev/zero >"$WORK/FILLER"
    mcopy -o -i "$IMAGE" "$WORK/FILLER" ::FILLER
    [[ $(free_bytes) == "$1" ]] || fail "the image has $(free_bytes) bytes free, not $1"
}

# No cluster left (DOSBox then writes the new file's bytes over the root directory and reports
# them written), and one where the new file needs two.
for left in 0 512; do
    full_image $left
    key_script "$DRIVE" 't 5' 'k 1C0D 1C0D 1C0D 1C0D 5100' 'k 4100' 'd FULL' 'k 011B' 'k 011B' 'q'
    boot_with_keys "$DRIVE" "1992-01-25 10:15:00" "Z:\\IMGMOUNT a $IMAGE -t floppy" 'A:' \
        'CD \TARNWELL' 'TLV' 'C:'
    message=$(dump_image "$DRIVE" FULL | sed -n 25p)
    [[ $message == *"could not be saved (disk full?)"* ]] ||
        fail "F7 with $left bytes free says: '$message'"
    mcopy -n -i "$IMAGE" ::TARNWELL/LOCALDST.DB "$WORK/localdst.after"
    cmp "$old" "$WORK/localdst.after" || fail "LOCALDST.DB with $left bytes free is not the old file"
    listing=$(mdir -i "$IMAGE" ::TARNWELL)
    ! grep -qE 'LOCALDST +(\$\$\$|~DB)' <<<"$listing" || fail "a file of the save is left: $listing"
    fsck.fat -n "$IMAGE" >"$WORK/fsck.txt" 2>&1 || fail "fsck.fat with $left bytes free: $(cat "$WORK/fsck.txt")"
    echo "tlv in DOS: F7 with $left bytes free keeps the old file: ok"
done
