# Saves cut short in DOS are settled at the next start: the city file set aside (CITYZONE.~DB)
# with its new version read back whole (CITYZONE.$$$) and no CITYZONE.DB, and the rules file
# halfway through writing its new version (LOCALDST.$$$ beside the whole LOCALDST.DB). TLV.EXE
# starts (the city file is one of its companions), the city file is the new one, the rules file
# the old one, and neither leaves a file of the save behind.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/dosbox_lib.sh"
source "$(dirname "$0")/dos_keys_lib.sh"
have_dosbox

DRIVE="$WORK/drive"
install_with_tlv "$DRIVE" TARNWELL
home="$DRIVE/TARNWELL"
cities=$(in_dos "$home" cityzone.db)
cp "$cities" "$WORK/cities.old"
# The new city file: the old one with the first city's name changed.
python3 - "$cities" "$WORK/cities.new" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
name_at = data.index(b"LONDON") if b"LONDON" in data else 42 + 24
data[name_at:name_at + 6] = b"ZZZZZZ"
open(sys.argv[2], "wb").write(data)
PY
rm "$cities"
cp "$WORK/cities.old" "$home/CITYZONE.~DB"
cp "$WORK/cities.new" "$home/CITYZONE.\$\$\$"
# The rules file: a whole old one, and the start of a new one.
printf 'R%.0s' {1..536} >"$WORK/rules.old"
rm -f "$(in_dos "$home" localdst.db)"
cp "$WORK/rules.old" "$home/LOCALDST.DB"
head -c 100 /dev/zero >"$home/LOCALDST.\$\$\$"

key_script "$DRIVE" 'd MENU' 'k 011B' 'q'
boot_with_keys "$DRIVE" "1992-01-25 10:15:00" 'CD \TARNWELL' 'TLV > C:\OUT.TXT' 'CD \'
shows "$DRIVE" MENU "TOLVANE! - Main Menu" ||
    fail "TLV.EXE did not start: $(tr -d '\r' <"$(in_dos "$DRIVE" out.txt)")"
cmp "$(in_dos "$home" cityzone.db)" "$WORK/cities.new" || fail "the city file is not the new one"
cmp "$(in_dos "$home" localdst.db)" "$WORK/rules.old" || fail "the rules file is not the old one"
left=$(ls "$home" | grep -iE '\.(\$\$\$|~db)$' || true)
[[ -z $left ]] || fail "files of the saves are left: $left"
echo "tlv in DOS: saves cut short are settled at the start: ok"
