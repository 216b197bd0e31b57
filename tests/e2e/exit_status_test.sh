# The exit statuses of the text options and of --home come from their documented table, with
# the host path and the reason in words, never a DOS error: a full disk, a read-only mount, a
# file without the right to write it, a missing folder. Needs root for the mounts, in a mount
# namespace of its own (skipped, 77, where neither is there).
if [[ -z ${TLV_PRIVATE_MOUNTS:-} ]]; then
    [[ $(id -u) == 0 ]] || { echo "SKIP: the mounts need root"; exit 77; }
    unshare -m --propagation private true 2>/dev/null ||
        { echo "SKIP: no private mount namespace here"; exit 77; }
    TLV_PRIVATE_MOUNTS=1 exec unshare -m --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh" "$1"
export XDG_DATA_HOME= HOME="$WORK/user"
unset TLV_DRIVE_C
# The program as installed, beside data whose LONDON is older than today's tz database, so that
# --update-cities has a city to write.
mkdir -p "$WORK/bin" "$WORK/share"
cp "$BUILD/tlv" "$WORK/bin/tlv"
cp -r "$BUILD/share/tolvane" "$WORK/share/tolvane"
TLV="$WORK/bin/tlv"
# age_london <city file> <its zone list>: LONDON by its number there (a home made from another
# tz release than the installed data's may number the cities otherwise).
age_london() {
    local london
    london=$(grep -P "\tEurope/London\t" "$2" | cut -f1)
    python3 - "$1" "$london" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at = 42 + 44 * (int(sys.argv[2]) - 1)
data[at:at + 20] = struct.pack("<10h", 4, 1, 1, 2, 0, 10, 5, 1, 2, 0)
open(sys.argv[1], "wb").write(data)
PY
}
age_london "$WORK/share/tolvane/cityzone.db" "$WORK/share/tolvane/cityzone.zones"
TZ=UTC "$TLV" --home "$WORK/template" </dev/null >/dev/null 2>&1 || true
[[ -f $WORK/template/cityzone.db ]] || fail "no home folder to copy"
# (A home is made from this machine's tz database: it is aged too, as made from older data.)
age_london "$WORK/template/cityzone.db" "$WORK/template/cityzone.zones"
age_london "$WORK/template/cityzone.made" "$WORK/template/cityzone.zones"
rm -f "$WORK/template/localdst.db"

# A home folder in each place: a full small disk, a read-only view of one, a file that may
# not be written (run without the rights to override that), and none at all.
mkdir -p "$WORK/full" "$WORK/ro" "$WORK/rw" "$WORK/locked"
trap 'umount "$WORK/ro" "$WORK/full" 2>/dev/null; chmod -R u+w "$WORK" 2>/dev/null; stop; rm -rf "$WORK"' EXIT
mount -t tmpfs -o size=256k tmpfs "$WORK/full"
cp -r "$WORK/template" "$WORK/full/home"
dd if=/dev/zero of="$WORK/full/filler" bs=4k 2>/dev/null || true
cp -r "$WORK/template" "$WORK/rw/home"
mount --bind "$WORK/rw" "$WORK/ro"
mount -o remount,bind,ro "$WORK/ro"
cp -r "$WORK/template" "$WORK/locked/home"
touch "$WORK/locked/home/localdst.db"
chmod 0444 "$WORK/locked/home/localdst.db" "$WORK/locked/home/cityzone.db"
chmod 0555 "$WORK/locked/home" "$WORK/locked"

# folder | option | status | what standard error says
while IFS='|' read -r folder option status words; do
    arguments=($option)
    what="$option in $folder"
    [[ $option == --home* ]] && arguments=(--home "$WORK/$folder" "${arguments[@]:1}") ||
        arguments=(--home "$WORK/$folder" "${arguments[@]}")
    set +e
    TZ=UTC bash "$(dirname "$0")/../support/without_override.sh" "$TLV" "${arguments[@]}" \
        </dev/null >"$WORK/out" 2>"$WORK/err"
    got=$?
    set -e
    [[ $got == "$status" ]] || fail "$what: status $got, not $status ($(cat "$WORK/err"))"
    if [[ -n $words ]]; then
        grep -qF -- "$words" "$WORK/err" || fail "$what: $(cat "$WORK/err")"
        grep -q "DOS error" "$WORK/err" && fail "$what names a DOS error: $(cat "$WORK/err")"
    fi
    echo "$what: $got $(head -1 "$WORK/err")"
done <<TABLE
full/home|--set-rule Europe/Warsaw|73|$WORK/full/home/localdst.db: disk full
full/home|--update-cities|73|$WORK/full/home/cityzone.db: disk full
full/home|--world|0|
full/home|--changes 2027 london|0|
full/new|--home x|1|$WORK/full/new: disk full
ro/home|--set-rule Europe/Warsaw|73|$WORK/ro/home/localdst.db: read-only file system
ro/home|--update-cities|73|$WORK/ro/home/cityzone.db: read-only file system
ro/home|--world|0|
ro/home|--changes 2027 london|0|
ro/new|--home x|1|$WORK/ro/new: read-only file system
locked/home|--set-rule Europe/Warsaw|73|$WORK/locked/home/localdst.db: permission denied
locked/home|--update-cities|73|$WORK/locked/home/cityzone.db: permission denied
locked/new|--home x|1|$WORK/locked/new: permission denied
missing|--set-rule Europe/Warsaw|3|there is no folder $WORK/missing
missing|--update-cities|3|there is no folder $WORK/missing
missing|--world|3|there is no folder $WORK/missing
missing|--changes 2027 london|3|there is no folder $WORK/missing
TABLE
# Beyond the file-size limit, and through a link that leads round in a loop.
ln -s localdst.db "$WORK/rw/home/.loop" && ln -sf .loop "$WORK/rw/home/localdst.db"
set +e
"$TLV" --home "$WORK/rw/home" --set-rule Europe/Warsaw 2>"$WORK/err"
got=$?
set -e
[[ $got == 73 ]] && grep -qF "$WORK/rw/home/localdst.db: link loop" "$WORK/err" ||
    fail "a link loop: $got $(cat "$WORK/err")"
rm "$WORK/rw/home/localdst.db" "$WORK/rw/home/.loop"
set +e
# (Its messages go through a pipe: a file of them would be beyond the limit too.)
(ulimit -f 0; exec "$TLV" --home "$WORK/rw/home" --set-rule Europe/Warsaw) 2>&1 >/dev/null |
    cat >"$WORK/err"
got=${PIPESTATUS[0]}
set -e
[[ $got == 73 ]] && grep -qF "$WORK/rw/home/localdst.db: file too large" "$WORK/err" ||
    fail "beyond the file-size limit: $got $(cat "$WORK/err")"
ls -A "$WORK/rw/home" | grep -q tlvsave && fail "a temporary left beyond the file-size limit"
# Nothing was written where it could not be: the files are as they were.
cmp -s "$WORK/full/home/cityzone.db" "$WORK/template/cityzone.db" || fail "the full disk's city file changed"
[[ ! -e $WORK/full/home/localdst.db ]] || fail "a rules file on the full disk"
ls -A "$WORK/full/home" | grep -q tlvsave && fail "a temporary left on the full disk"
echo "exit statuses: ok"
