# TLV.EXE in DOS refuses as tlv on Linux does an installation into the directory it runs from
# (F3 at once: the default C:\TARNWELL is where it was installed) and into a Linux home (it
# holds tlvdos.exe), before anything is copied, with the reason on the help line.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/dosbox_lib.sh"
source "$(dirname "$0")/dos_keys_lib.sh"
have_dosbox

DRIVE="$WORK/drive"
install_with_tlv "$DRIVE" TARNWELL
cp -r "$BUILD/home" "$DRIVE/LHOME"
# (ZONE-FIX.DAT is the state ZONE-FIX keeps when AUTOEXEC.BAT runs it at the boot.)
listing() { (cd "$DRIVE" && find TARNWELL LHOME -printf '%p %s\n' | grep -iv '^TARNWELL/zone-fix\.dat ' | sort); }
before=$(listing)

export BOOT_RATE=20 BOOT_AT_PROMPT=1
# Into C:\TARNWELL (the default), then into C:\LHOME; each time the directory screen is left,
# then the start-up batch screen that always follows, then the menu.
key_script "$DRIVE" \
    't C:\TARNWELL\TLVMENU' 'k 1C0D' \
    't 1' 'k 3D00' 'd ITSELF' 'k 011B' 'k 3920' 'k 011B' \
    't 1' 'k 1C0D 7500' 't LHOME' 'k 3D00' 'd LINUX' 'k 011B' 'k 3920' 'k 011B' \
    'k 011B' 't exit' 'k 1C0D'
boot_with_keys "$DRIVE" "1992-01-25 10:15:00"

# the dump | row 25 of it
while IFS='|' read -r dump message; do
    line=$(dump_image "$DRIVE" "$dump" | sed -n 25p)
    [[ $line == "$message"* ]] || fail "$dump: row 25 is '$line'"
    echo "in DOS, $dump: $message"
done <<'TABLE'
ITSELF|Cannot install into C:\TARNWELL: tlv runs from there
LINUX|Cannot install into C:\LHOME: a Linux tlv home (it has tlvdos.exe)
TABLE
# DOSBox writes names in capitals: compared in any case.
[[ $(listing | tr '[:lower:]' '[:upper:]') == $(tr '[:lower:]' '[:upper:]' <<<"$before") ]] ||
    fail "files changed: $(diff <(echo "$before") <(listing))"
cmp -s "$DRIVE/TARNWELL/tlv.exe" "$BUILD/dos/tlv.exe" || fail "C:\\TARNWELL\\TLV.EXE changed"
echo "install refusals in DOS: ok"
