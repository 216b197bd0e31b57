# The installation in a real terminal: a temporary folder mapped as C:, choice 1, F3, the advice
# text, a key, F1 on a prepared AUTOEXEC.BAT, the message on row 25, and the files' bytes.
source "$(dirname "$0")/lib.sh" "$1"

DRIVE="$WORK/drive"
mkdir -p "$DRIVE"
cp -r "$BUILD/home" "$DRIVE/HOME"
printf '@ECHO OFF\r\nPATH C:\\DOS\r\nPROMPT $P$G\r\n' >"$DRIVE/autoexec.bat"
cp "$DRIVE/autoexec.bat" "$WORK/autoexec.old"
start "$DRIVE/HOME" env TLV_DRIVE_C="$DRIVE" "$BUILD/tlv"
wait_for "TOLVANE! - Main Menu"

keys 1
wait_for "Software Installation Utility"
wait_for "Enter Drive Letter: C"
keys F3
wait_for "Press any key to continue"
row 3 | grep -qF "Before you go to the next screen" || fail "advice text"
keys Space
wait_for "is to add the following statement to your c:\\autoexec.bat"
row 20 | grep -qF 'C:\TARNWELL\zone-fix C:\TARNWELL' || fail "the statement"
keys F1
wait_for "(c:\\autoexec.BAT Has Been Backed-Up to c:\\autoexec.DAY)"
[[ "$(row 25)" == '(c:\autoexec.BAT Has Been Backed-Up to c:\autoexec.DAY)' ]] || fail "the message on row 25"
keys Escape
wait_for "TOLVANE! - Main Menu"
keys x
[[ $(wait_exit) == 0 ]] || fail "exit status"
expect_restored

for f in zone-fix.com daykeep.com cityzone.db; do
    cmp -s "$DRIVE/HOME/$f" "$DRIVE/TARNWELL/$f" || fail "$f was not copied"
done
# The installation's tlv.exe is the program's DOS build, which the home keeps beside the
# Linux program.
cmp -s "$DRIVE/HOME/tlvdos.exe" "$DRIVE/TARNWELL/tlv.exe" || fail "tlv.exe is not the DOS build"
[[ "$(od -An -c "$DRIVE/TARNWELL/preview.bat" | tr -s ' \n' ' ')" == ' @ E C H O O F F \r \n C : \ T A R N W E L L \ Z O N E - F I X / P \r \n ' ]] \
    || fail "preview.bat: $(od -An -c "$DRIVE/TARNWELL/preview.bat")"
[[ "$(od -An -c "$DRIVE/TARNWELL/TLVMENU.BAT" | tr -s ' \n' ' ')" == ' @ e c h o o f f \r \n C : \r \n C D C : \ T A R N W E L L \r \n t l v 032 ' ]] \
    || fail "TLVMENU.BAT: $(od -An -c "$DRIVE/TARNWELL/TLVMENU.BAT")"
cmp -s "$DRIVE/autoexec.DAY" "$WORK/autoexec.old" || fail "the backup is not the old file"
expected=$(printf '@ECHO OFF\r\nset tz=Standard\r\nC:\\TARNWELL\\zone-fix C:\\TARNWELL\r\nif errorlevel 1 set tz=Daylight\r\nREM call C:\\TARNWELL\\zprompt\r\nrem If you like the PROMPT in the DEMO, then remove the "REM " in the above line.\r\nPATH C:\\DOS\r\nPROMPT $P$G\r\n' | od -An -tx1)
[[ "$(od -An -tx1 "$DRIVE/autoexec.bat")" == "$expected" ]] || fail "the new autoexec.bat"
echo "install: ok"
