# TLV.EXE, the menu program in DOS, as a DOS user meets it: tlv (Linux) installs into a drive
# folder, DOSBox boots it, TLVMENU is typed at the prompt and KEYFEED plays the keys. The menu
# and the rules screen are the Linux program's golden images (the clock masked); the rules and
# city files written with F7 are byte for byte those the Linux program writes for the same
# keys; the world clock's clock moves 60 s in 60 emulated seconds; calibration's F1 sets the
# DOS clock; an installation made inside DOS copies TLV.EXE and edits AUTOEXEC.BAT; Escape
# leaves to the DOS prompt, where the next command runs.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/dosbox_lib.sh"
source "$(dirname "$0")/dos_keys_lib.sh"
have_dosbox

GOLDEN="$(dirname "$0")/../golden"
CLOCK_CELLS=1-2,62-80
DRIVE="$WORK/drive"
install_with_tlv "$DRIVE" TARNWELL
cmp -s "$DRIVE/TARNWELL/tlv.exe" "$BUILD/dos/tlv.exe" || fail "the installed tlv.exe is not TLV.EXE"
cp "$BUILD/dos/showclk.com" "$DRIVE/SHOWCLK.COM"

# The same keys on Linux, in a copy of the installed folder: the files to compare with.
LINUX="$WORK/linux"
mkdir -p "$LINUX"
cp -r "$DRIVE/TARNWELL" "$LINUX/TARNWELL"
TLV_DRIVE_C="$LINUX" start "$LINUX/TARNWELL" env TLV_DRIVE_C="$LINUX" "$BUILD/tlv"
wait_for "X - Exit to DOS"
keys 5
wait_for "on the First  Sunday    of April"
keys Enter Enter Enter Enter NPage
wait_for "on the First  Sunday    of May"
keys F7
wait_for "X - Exit to DOS"
keys 7
wait_for "[F7]"
keys -l ZED
keys F7
wait_for "X - Exit to DOS"
keys x
[[ $(wait_exit) == 0 ]] || fail "the Linux program's exit status"
stop

# In DOS: typed at the prompt as a user would, emulated time at 20 times the host's. The
# backup of the Linux installation goes, so that the one made in DOS can take its name.
rm -f "$(in_dos "$DRIVE" autoexec.day)"
export BOOT_RATE=20 BOOT_AT_PROMPT=1
key_script "$DRIVE" \
    't C:\TARNWELL\TLVMENU' 'k 1C0D' 'd MENU' \
    't 5' 'd RULES' 'k 1C0D 1C0D 1C0D 1C0D 5100' 'd MAY' 'k 4100' \
    't 7' 'd CITIES' 't ZED' 'k 4100' \
    't 6' 'd WORLD' 'w 1092' 'd WORLD60' 'k 011B' \
    't 4' 'd CALIB' 't 12' 'k 3B00' 'd CALIBSET' 'k 011B' \
    't 1' 'k 1C0D 7500' 't DOSINST' 'k 3D00' 'd COPIED' 'k 3920' 'd BATCH' 'k 3B00' 'd BACKEDUP' \
    'k 011B' 'd MENU2' 'k 011B' \
    'd PROMPT' 't C:\SHOWCLK.COM > C:\CLOCK.TXT' 'k 1C0D' 't exit' 'k 1C0D'
boot_with_keys "$DRIVE" "1992-01-25 10:15:00"

expect_dump "$DRIVE" MENU "$GOLDEN/main_menu.screen" "$CLOCK_CELLS"
expect_dump "$DRIVE" RULES "$GOLDEN/rules_first_visit.screen" "$CLOCK_CELLS"
shows "$DRIVE" MAY "on the First  Sunday    of May" || fail "Page Down did not step the month"
for file in localdst.db cityzone.db; do
    cmp "$(in_dos "$DRIVE/TARNWELL" "$file")" "$LINUX/TARNWELL/$file" ||
        fail "$file written in DOS differs from the Linux program's"
done
shows "$DRIVE" CITIES "[F7]" || fail "no city screen"
echo "tlv in DOS: the menu, the rules screen, the files of F7: ok"

# The world clock's clock line (row 1, "10:15:30 AM Sat") a minute later.
clock_of() { dump_image "$DRIVE" "$1" | sed -n 1p | grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2} [AP]M' || fail "no clock in $1"; }
seconds_of() { local t; t=$(clock_of "$1"); echo $((10#${t:0:2} * 3600 + 10#${t:3:2} * 60 + 10#${t:6:2})); }
moved=$(($(seconds_of WORLD60) - $(seconds_of WORLD)))
((moved >= 59 && moved <= 61)) || fail "the world clock moved $moved s in 60 emulated seconds"
echo "tlv in DOS: the world clock moved $moved s in a minute: ok"

# Calibration: 12 typed as the hour, F1: the DOS clock is at 12 o'clock afterwards.
shows "$DRIVE" CALIB "Time of Day Calibration Program" || fail "no calibration screen"
clock=$(tr -d '\r' <"$DRIVE/CLOCK.TXT")
[[ ${clock:11:2} == 12 ]] || fail "after F1 with hour 12 the DOS clock shows $clock"
echo "tlv in DOS: calibration set the DOS clock ($clock): ok"

# The installation made in DOS: the copies, TLV.EXE among them, the rule saved by F7 above
# gone along (and named on the batch screen), PREVIEW.BAT written for the folder, and
# AUTOEXEC.BAT edited.
for f in zone-fix.com daykeep.com cityzone.db localdst.db; do
    cmp -s "$(in_dos "$DRIVE/TARNWELL" "$f")" "$(in_dos "$DRIVE/DOSINST" "$f")" ||
        fail "$f was not copied into C:\\DOSINST"
done
shows "$DRIVE" BATCH "In force: the home's LOCALDST.DB, now also in C:\\DOSINST." ||
    fail "the batch screen does not name the rule: $(dump_image "$DRIVE" BATCH | sed -n 25p)"
[[ $(cat "$(in_dos "$DRIVE/DOSINST" preview.bat)") == $'@ECHO OFF\r\nC:\\DOSINST\\ZONE-FIX /P\r' ]] ||
    fail "PREVIEW.BAT in C:\\DOSINST: $(od -c "$(in_dos "$DRIVE/DOSINST" preview.bat)")"
cmp -s "$(in_dos "$DRIVE/DOSINST" tlv.exe)" "$BUILD/dos/tlv.exe" ||
    fail "TLV.EXE did not copy itself into C:\\DOSINST"
grep -qF 'C:\DOSINST\zone-fix C:\DOSINST' "$DRIVE/AUTOEXEC.BAT" || fail "AUTOEXEC.BAT: $(cat "$DRIVE/AUTOEXEC.BAT")"
shows "$DRIVE" BACKEDUP "Has Been Backed-Up" -i || fail "no backup message"
echo "tlv in DOS: an installation inside DOS: ok"

# Escape: back at the DOS prompt, the screen DOS's own, and the next command ran.
prompt=$(dump_image "$DRIVE" PROMPT)
grep -qF 'C:\' <<<"$prompt" || fail "no DOS prompt after Escape: $prompt"
grep -q '^palette 00 01 02 03 04 05 14 07 38 39 3A 3B 3C 3D 3E 3F$' <<<"$prompt" ||
    fail "the palette left to DOS: $(grep palette <<<"$prompt")"
grep -q '^border 0$' <<<"$prompt" || fail "the border left to DOS"
[[ -n $clock ]] || fail "DOS did not run the command after TLV.EXE"
echo "tlv in DOS: Escape to a working DOS prompt: ok"

# The start in DOS as on Linux: an argument's choice first (TLV 6: the world clock, then the
# menu), and from a folder without the companions "Cannot Find:" with the DOS error as status.
unset BOOT_AT_PROMPT
mkdir -p "$DRIVE/EMPTY"
key_script "$DRIVE" 'd ARGUMENT' 'k 011B' 'd AFTER' 'k 011B' 'q'
boot_with_keys "$DRIVE" "" 'CD \TARNWELL' 'TLV 6' 'CD \EMPTY' 'C:\TARNWELL\TLV.EXE > C:\MISSING.TXT' \
    'IF ERRORLEVEL 2 ECHO 2 > C:\STATUS2.TXT' 'IF ERRORLEVEL 3 ECHO 3 > C:\STATUS3.TXT'
shows "$DRIVE" ARGUMENT "Around the World in 24 Hours" || fail "TLV 6 did not open the world clock"
shows "$DRIVE" AFTER "TOLVANE! - Main Menu" || fail "the menu did not follow the world clock"
# (DOSBox makes a redirection's file even when the IF fails: the third is there, but empty.)
[[ $(tr -d '\r ' <"$(in_dos "$DRIVE" status2.txt)") == 2 && ! -s $(in_dos "$DRIVE" status3.txt) ]] ||
    fail "the status without companions is not 2"
grep -qF 'Cannot Find: C:\EMPTY\zone-fix.com' "$(in_dos "$DRIVE" missing.txt)" ||
    fail "the message without companions: $(cat "$(in_dos "$DRIVE" missing.txt)")"
grep -qF 'You MUST run this program from the Directory Where it is INSTALLED' "$(in_dos "$DRIVE" missing.txt)" ||
    fail "the second line without companions"
echo "tlv in DOS: TLV 6, and Cannot Find with status 2: ok"
