# From Linux into DOS as a new user goes: `TZ=Europe/Berlin tlv --home` makes a home whose
# localdst.db holds the EU rule; with C: a DOS drive folder elsewhere (TLV_DRIVE_C), menu 1
# starts at C:, F3 installs into C:\TARNWELL, F1 adds the lines to its AUTOEXEC.BAT. DOSBox
# then boots that folder at the EU change moments: the clock moves on the last Sundays of
# March (02:00) and October (03:00), not on the default rule's April day, and TZ follows.
# PREVIEW runs from C:\; ZONE-FIX's edges where DOS is involved: a wrong argument, a state
# it cannot write, an empty environment.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/dosbox_lib.sh"
have_dosbox

export XDG_DATA_HOME= HOME="$WORK/user" TLV_DRIVE_C="$WORK/dos/c"
DRIVE=$TLV_DRIVE_C
mkdir -p "$HOME" "$DRIVE"
printf '@ECHO OFF\r\nPATH C:\\\r\n' >"$DRIVE/AUTOEXEC.BAT"
start "$WORK" env TZ=Europe/Berlin "$BUILD/tlv" --home "$HOME/berl"
wait_for "X - Exit to DOS"
[[ -f $HOME/berl/localdst.db ]] || fail "the new home has no localdst.db"
keys 1
wait_for "Enter Directory Name"
# The home's drive is tlv's own (D:), which DOS never sees: the installation starts at C:.
[[ $(row 17) == *"Enter Drive Letter: C"* ]] || fail "the drive field: $(row 17)"
keys F3
wait_for "Press any key to continue"
keys Space
wait_for "is to add the following statement"
[[ $(row 20) == *'C:\TARNWELL\zone-fix C:\TARNWELL'* ]] || fail "the statement: $(row 20)"
[[ $(row 25) == "In force: the home's LOCALDST.DB, now also in C:\\TARNWELL."* ]] ||
    fail "the rule's line: $(row 25)"
keys F1
wait_for "Has Been Backed-Up to"
keys Escape
wait_for "X - Exit to DOS"
keys x
[[ $(wait_exit) == 0 ]] || fail "exit status after installing"
cmp -s "$HOME/berl/localdst.db" "$DRIVE/TARNWELL/localdst.db" || fail "the rule did not go with the installation"
grep -qF 'C:\TARNWELL\zone-fix C:\TARNWELL' "$DRIVE/AUTOEXEC.BAT" || fail "AUTOEXEC.BAT: $(cat "$DRIVE/AUTOEXEC.BAT")"
cp "$BUILD/dos/showclk.com" "$DRIVE/SHOWCLK.COM"

# The EU rule in 2027: 2027-03-28 02:00 to daylight time, 2027-10-31 03:00 back.
at "2027-03-20 12:00:10" "2027-03-20 12:00" Standard
at "2027-03-28 01:59:10" "2027-03-28 01:59" Standard
at "2027-03-28 02:00:40" "2027-03-28 03:00" Daylight
later 60 "2027-03-28 04:00" Daylight
at "2027-04-02 12:00:10" "2027-04-02 12:00" Daylight      # before the default rule's April day
at "2027-10-31 02:59:10" "2027-10-31 02:59" Daylight
at "2027-10-31 03:00:40" "2027-10-31 02:00" Standard
later 30 "2027-10-31 02:30" Standard

# PREVIEW from C:\, as the README has it; the shipped one, elsewhere, says where to run it.
mkdir -p "$DRIVE/SHIPPED"
cp "$BUILD/home/preview.bat" "$DRIVE/SHIPPED/PREVIEW.BAT"
boot "$DRIVE" "2027-07-01 12:00:10" 'Z:\COMMAND.COM /C C:\TARNWELL\PREVIEW > C:\PREVIEW.TXT' \
    'Z:\COMMAND.COM /C C:\SHIPPED\PREVIEW > C:\SHIPPED.TXT'
report=$(tr -d '\r' <"$DRIVE/PREVIEW.TXT")
grep -qF "ZONE-FIX rule: daylight from 2027-03-28 02:00, standard from 2027-10-31 03:00" <<<"$report" ||
    fail "C:\\TARNWELL\\PREVIEW from C:\\ printed: $report"
grep -qF "The clock shows daylight time: a run now would leave it as it is." <<<"$report" ||
    fail "C:\\TARNWELL\\PREVIEW from C:\\ printed: $report"
[[ $(tr -d '\r' <"$DRIVE/SHIPPED.TXT") == "Run PREVIEW in the folder that holds ZONE-FIX.COM." ]] ||
    fail "the shipped PREVIEW elsewhere printed: $(cat "$DRIVE/SHIPPED.TXT")"
echo "PREVIEW from C:\\: ok"

# A wrong argument and a drive that is not there: said so, nothing written.
boot "$DRIVE" "2027-07-01 12:00:10" 'C:\TARNWELL\ZONE-FIX C:\TARNWEL > C:\WRONG.TXT' \
    'C:\TARNWELL\ZONE-FIX Q:\TARNWELL > C:\NODRIVE.TXT' 'C:\TARNWELL\ZONE-FIX /? > C:\USAGE.TXT'
[[ $(tr -d '\r' <"$DRIVE/WRONG.TXT") == 'ZONE-FIX: no folder C:\TARNWEL; clock left alone' ]] ||
    fail "a mistyped folder: $(cat "$DRIVE/WRONG.TXT")"
[[ $(tr -d '\r' <"$DRIVE/NODRIVE.TXT") == 'ZONE-FIX: no folder Q:\TARNWELL; clock left alone' ]] ||
    fail "a drive that is not there: $(cat "$DRIVE/NODRIVE.TXT")"
[[ $(tr -d '\r' <"$DRIVE/USAGE.TXT") == "Usage: ZONE-FIX "* ]] || fail "/?: $(cat "$DRIVE/USAGE.TXT")"
[[ ! -e $DRIVE/TARNWEL ]] || fail "a folder was made for the wrong argument"
echo "wrong arguments: ok"

# A state it cannot write (a folder in the state file's place, which no one can write over):
# the clock is left alone and, a first run in July, TZ=Daylight.
mkdir -p "$DRIVE/RO/ZONE-FIX.DAT"
cp "$DRIVE/TARNWELL/zone-fix.com" "$DRIVE/TARNWELL/localdst.db" "$DRIVE/RO/"
boot "$DRIVE" "2027-07-01 12:00:10" 'set tz=Standard' 'C:\RO\ZONE-FIX C:\RO > C:\RO.TXT' \
    'if errorlevel 1 set tz=Daylight' 'C:\SHOWCLK.COM > C:\CLOCK.TXT'
[[ $(dos_tz "$DRIVE") == TZ=Daylight ]] || fail "a state it cannot write: $(dos_tz "$DRIVE"); $(cat "$DRIVE/RO.TXT")"
grep -qF "cannot write ZONE-FIX.DAT" "$DRIVE/RO.TXT" || fail "a state it cannot write: $(cat "$DRIVE/RO.TXT")"
[[ $(tr -d '\r' <"$DRIVE/CLOCK.TXT") == "2027-07-01 12:00"* ]] || fail "the clock moved: $(cat "$DRIVE/CLOCK.TXT")"
echo "a state it cannot write: ok"

# An empty environment: without an argument ZONE-FIX still finds its own folder's rule.
boot "$DRIVE" "2027-07-01 12:00:10" 'SET PATH=' 'SET COMSPEC=' 'SET BLASTER=' 'SET TZ=' \
    'C:\TARNWELL\ZONE-FIX /P > C:\EMPTY.TXT'
report=$(tr -d '\r' <"$DRIVE/EMPTY.TXT")
[[ $report == "ZONE-FIX rule: daylight from 2027-03-28 02:00, standard from 2027-10-31 03:00"* ]] ||
    fail "with an empty environment: $report"
[[ ! -s $DRIVE/SET.TXT ]] || fail "the environment was not empty: $(cat "$DRIVE/SET.TXT")"
echo "an empty environment: ok"
echo "linux to dos: ok"
