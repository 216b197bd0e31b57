# Helpers for the tests that run DOS in headless DOSBox: tlv installs into a drive folder,
# DOSBox then boots from that folder as C:.
# Usage: source dosbox_lib.sh <build directory>   (after lib.sh)

# Both come with `make test` (tools/packages.sh); a machine without them skips the test.
have_dosbox() {
    local tool
    for tool in dosbox faketime; do
        command -v $tool >/dev/null 2>&1 || {
            echo "SKIPPED: $tool is not installed (Debian package $tool); the DOS check did not run"
            exit 77
        }
    done
}

# install_with_tlv <drive folder> <target directory as typed>: tlv, started from a copy of
# build/home in the drive, installs into the target and adds the lines to AUTOEXEC.BAT.
install_with_tlv() {
    local drive=$1 target=$2
    mkdir -p "$drive"
    cp -r "$BUILD/home" "$drive/HOME"
    [[ -f $drive/AUTOEXEC.BAT ]] || printf '@ECHO OFF\r\nPATH C:\\\r\n' >"$drive/AUTOEXEC.BAT"
    TLV_DRIVE_C="$drive" start "$drive/HOME" env TLV_DRIVE_C="$drive" "$BUILD/tlv"
    wait_for "X - Exit to DOS"
    keys 1
    wait_for "Enter Directory Name"
    keys Enter C-End
    keys -l "$target"
    keys F3
    wait_for "Press any key to continue"
    keys Space
    wait_for "is to add the following statement"
    keys F1
    wait_for "Has Been Backed-Up to"
    keys Escape
    wait_for "X - Exit to DOS"
    keys x
    [[ $(wait_exit) == 0 ]] || fail "exit status after installing into $target"
}

# boot <drive folder> [faketime moment] [commands...]: DOSBox runs AUTOEXEC.BAT, then the
# commands, then writes its environment to SET.TXT; with a moment, the PC clock starts there
# (DOSBox takes the host's local time when it starts).
# BOOT_RATE=<n> runs DOSBox's clock, and with it the emulated time, n times as fast as the
# host's (for tests that wait long in emulated time). BOOT_AT_PROMPT=1 ends at the DOS prompt
# instead: what types there (a key script) writes SET.TXT if it wants and types EXIT.
# BOOT_CYCLES=<n> runs the CPU at a fixed n cycles a millisecond (DOSBox's auto runs protected
# mode at its most, so only fixed cycles compare). BOOT_WITHOUT_OVERRIDE=1 runs DOSBox without
# the rights to override file permissions (support/without_override.sh), so that a host folder
# without write permission is one DOS cannot write, also for root.
boot() {
    local drive=$1 moment=${2:-} line
    shift 2 || shift $#
    {
        printf '[sdl]\noutput=surface\n[mixer]\nnosound=true\n'
        [[ -z ${BOOT_CYCLES:-} ]] || printf '[cpu]\ncycles=fixed %s\n' "$BOOT_CYCLES"
        printf '[autoexec]\n'
        printf 'mount c "%s"\nc:\ncall AUTOEXEC.BAT\n' "$drive"
        for line in "$@"; do printf '%s\n' "$line"; done
        [[ ${BOOT_AT_PROMPT:-} == 1 ]] || printf 'set > C:\\SET.TXT\nexit\n'
    } >"$WORK/dosbox.conf"
    rm -f "$drive/SET.TXT"
    # The PC clock's start and rate, through libfaketime preloaded (not its faketime wrapper,
    # whose semaphore, named by its process number, a wrapper killed at the time limit leaves
    # behind for a later one of the same number to fail on). It replaces a faketime of the
    # whole run (CI runs the suite at other moments), which would otherwise shift the moment
    # asked for; a boot at a rate without a moment of its own starts at the run's moment.
    [[ -n $moment || -z ${BOOT_RATE:-} || ${LD_PRELOAD:-} != *faketime* ]] ||
        moment=$(date -u '+%F %T')
    local fake=""
    [[ -z $moment ]] || fake="@$(TZ=UTC date -d "$moment" '+%F %T')"
    [[ -z ${BOOT_RATE:-} ]] || fake="${fake:-+0} x$BOOT_RATE"
    local clock=()
    # (libfaketime reads an absolute moment as UTC, and DOSBox takes the host's local time: so
    # in UTC. $LIB is the dynamic loader's.)
    [[ -z $fake ]] ||
        clock=(env -u FAKETIME_SHARED -u FAKETIME_DONT_FAKE_MONOTONIC -u NO_FAKE_STAT TZ=UTC
               LD_PRELOAD='/usr/$LIB/faketime/libfaketime.so.1' FAKETIME="$fake")
    local status=0
    local rights=()
    [[ ${BOOT_WITHOUT_OVERRIDE:-} != 1 ]] ||
        rights=(bash "$(dirname "${BASH_SOURCE[0]}")/../support/without_override.sh")
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 "${clock[@]}" "${rights[@]}" \
        dosbox -conf "$WORK/dosbox.conf" -noconsole >"$WORK/dosbox.log" 2>&1 || status=$?
    if [[ ${BOOT_AT_PROMPT:-} == 1 ]]; then
        ((status != 124)) || fail "DOSBox still ran after 60 s: nothing typed EXIT at the prompt"
    else
        [[ -f $drive/SET.TXT ]] || { cat "$WORK/dosbox.log" >&2; fail "DOSBox wrote no environment"; }
    fi
}

# The TZ that the last boot left: "TZ=Daylight" or "TZ=Standard".
dos_tz() { tr -d '\r' <"$1/SET.TXT" | grep '^TZ=' || true; }

# The clock of a drive's installation booted again and again: $DRIVE the drive folder, with
# SHOWCLK.COM at its root and the installation in $DRIVE/TARNWELL.
CLOCK=""  # what the DOS clock showed after the last boot: "2026-03-29 03:00:12"
# at <moment> <clock after, to the minute> <TZ after>: boots with the PC clock at the moment.
at() {
    boot "$DRIVE" "$1" 'C:\SHOWCLK.COM > C:\CLOCK.TXT'
    CLOCK=$(tr -d '\r' <"$DRIVE/CLOCK.TXT")
    [[ ${CLOCK:0:16} == "$2" ]] || fail "booted at $1: the DOS clock shows '$CLOCK', not $2"
    [[ $(dos_tz "$DRIVE") == "TZ=$3" ]] || fail "booted at $1: $(dos_tz "$DRIVE"), not TZ=$3"
    [[ $(tr -d '\r' <"$DRIVE/TARNWELL/ZONE-FIX.DAT") == "$3" ]] ||
        fail "booted at $1: ZONE-FIX.DAT holds '$(cat "$DRIVE/TARNWELL/ZONE-FIX.DAT")'"
    echo "boot at $1: clock $CLOCK, TZ=$3"
}
# later <minutes> <clock after> <TZ after>: the next boot, the given minutes after the last
# boot's clock (the PC went on from what ZONE-FIX left).
later() { at "$(date -u -d "$CLOCK UTC + $1 minutes" '+%Y-%m-%d %H:%M:%S')" "$2" "$3"; }
