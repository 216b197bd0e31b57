# The start-up statement names the home's own directory, whatever its name: a home in a host
# folder whose name holds "zone-" (C:\zone-x) once gave "C:\zone-fix C:\", and F1 wrote that
# into AUTOEXEC.BAT. Through the menu's choice 1, left at the directory screen, in a real
# terminal; F1 then adds the lines to a prepared AUTOEXEC.BAT.
source "$(dirname "$0")/lib.sh" "$1"

DRIVE="$WORK/drive"
# the home's host folder | the statement | its prompt line
while IFS='|' read -r folder statement prompt; do
    rm -rf "$DRIVE" && mkdir -p "$DRIVE"
    cp -r "$BUILD/home" "$DRIVE/$folder"
    printf '@ECHO OFF\r\nPATH C:\\DOS\r\n' >"$DRIVE/autoexec.bat"
    start "$DRIVE/$folder" env TLV_DRIVE_C="$DRIVE" "$BUILD/tlv"
    wait_for "TOLVANE! - Main Menu"
    keys 1
    wait_for "Enter Drive Letter: C"
    keys Escape
    wait_for "Press any key to continue"
    keys Space
    wait_for "is to add the following statement to your c:\\autoexec.bat"
    [[ $(row 20) == *"$statement"* ]] || fail "$folder: the statement is $(row 20)"
    keys F1
    wait_for "Has Been Backed-Up"
    keys Escape
    wait_for "TOLVANE! - Main Menu"
    keys x
    [[ $(wait_exit) == 0 ]] || fail "$folder: exit status"
    # The old first line, then the inserted lines, byte for byte.
    inserted=$(printf '@ECHO OFF\r\nset tz=Standard\r\n%s\r\nif errorlevel 1 set tz=Daylight\r\nREM %s\r\n.' \
        "$statement" "$prompt")
    inserted=${inserted%.}
    [[ $(head -c "${#inserted}" "$DRIVE/autoexec.bat" | od -An -tx1) == $(printf %s "$inserted" | od -An -tx1) ]] ||
        fail "$folder: autoexec.bat: $(cat -A "$DRIVE/autoexec.bat")"
    echo "$folder: $statement"
done <<'TABLE'
zone-x|C:\zone-x\zone-fix C:\zone-x|call C:\zone-x\zprompt
ZONE-Y|C:\ZONE-Y\zone-fix C:\ZONE-Y|call C:\ZONE-Y\zprompt
tools|C:\tools\zone-fix C:\tools|call C:\tools\zprompt
TABLE
echo "install statement: ok"
