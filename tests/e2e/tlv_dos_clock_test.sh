# The DOS clock as TLV.EXE reads and sets it. Past midnight: booted at 23:59:00 on Friday 24
# January 1992, the menu waits into Saturday and the world clock opens there. DOSBox 0.74 gives
# the time of day as 24:00:xx after midnight (its tick count runs on past a day); the program
# rolls such an hour into the next day, so the clock line and the world clock show Saturday
# just after midnight, not "12:00 PM Fri".
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/dosbox_lib.sh"
source "$(dirname "$0")/dos_keys_lib.sh"
have_dosbox

DRIVE="$WORK/drive"
install_with_tlv "$DRIVE" TARNWELL
export BOOT_RATE=20
# (Booted a minute before midnight and a wait of 66 s after the first dump: a boot slowed by a
# loaded machine still dumps before midnight, and the menu's dump comes in the first minutes
# after it.)
key_script "$DRIVE" 'd BEFORE' 'w 1200' 'd MENU' 't 6' 'd WORLD' 'k 011B' 'k 011B' 'q'
boot_with_keys "$DRIVE" "1992-01-24 23:59:00" 'CD \TARNWELL' 'TLV' 'CD \'
# clock_lines <NAME>: the clock line of a dump, its two rows from column 63.
clock_lines() { dump_image "$DRIVE" "$1" | sed -n 1,2p | cut -c63-80 | tr -s ' ' | tr '\n' '|'; }
[[ $(clock_lines BEFORE) == "11:59:"??" PM Fri |January 24, 1992 |" ]] ||
    fail "the clock line before midnight: $(clock_lines BEFORE)"
[[ $(clock_lines MENU) == "12:0"[01]":"??" AM Sat |January 25, 1992 |" ]] ||
    fail "the clock line after midnight: $(clock_lines MENU)"
# The world clock: its clock line, and the home city (the first slot) at the DOS clock's time.
world=$(dump_image "$DRIVE" WORLD)
[[ $(sed -n 1p <<<"$world" | cut -c63-80) == "12:0"[01]":"??" AM Sat"* ]] ||
    fail "the world clock's clock line: $(sed -n 1p <<<"$world")"
[[ $(sed -n 4p <<<"$world" | cut -c2-20) == "12:0"[01]" AM Sat Jan 25" ]] ||
    fail "the home city in the world clock: $(sed -n 3,4p <<<"$world")"
echo "tlv in DOS: the clock and the world clock past midnight: ok"

# Calibration: 12:00:00 entered and F1 (DOSBox ignores DOS's set-time call; the BIOS ticks are
# set): the clock reads 12:00:00 and some hundredths, not 11:59:59.99.
unset BOOT_RATE
key_script "$DRIVE" 't 4' 't 120000' 'k 3B00' 'd SET' 'k 011B' 'k 011B' 'q'
boot_with_keys "$DRIVE" "1992-01-25 10:15:00" 'CD \TARNWELL' 'TLV' 'CD \'
set_line=$(dump_image "$DRIVE" SET | sed -n 5p | grep -oE 'Current System Time: +[0-9:.]+' || true)
# (Within the second: the dump comes a tick or more after F1 on a loaded machine.)
[[ $set_line =~ \ 12:00:00\.[0-9]{2}$ ]] || fail "the clock right after F1 with 12:00:00: '$set_line'"
echo "tlv in DOS: calibration's F1 sets the time entered ($set_line): ok"
