#!/usr/bin/env bash
# TLV.EXE in DOSBox at a fixed speed (cycles=fixed 3000, about a 386SX; DOSBox's auto would run
# protected mode at its most), timed in emulated time by KEYFEED's log (the 8254 counter):
# its size, TLVMENU typed at the prompt to the full menu, and each key's answer (from the key
# given to the program's next look for a key) on the menu and its screens.
#   bench/tlv_exe_dosbox.sh <build directory> [cycles]
set -euo pipefail
BENCH_DIR=$(cd "$(dirname "$0")" && pwd)
source "$BENCH_DIR/../tests/e2e/lib.sh" "$1"
source "$BENCH_DIR/../tests/e2e/dosbox_lib.sh"
source "$BENCH_DIR/../tests/e2e/dos_keys_lib.sh"
have_dosbox
export BOOT_CYCLES=${2:-3000} BOOT_AT_PROMPT=1

DRIVE="$WORK/drive"
install_with_tlv "$DRIVE" TARNWELL
key_script "$DRIVE" 't C:\TARNWELL\TLVMENU' 'k 1C0D' 'd MENU' \
    't 5' 'k 1C0D 1C0D 5100' 'k 011B' 't 7' 'k 5100 5100' 'k 011B' 't 6' 'k 4900 4900' 'k 011B' \
    't x' 't exit' 'k 1C0D'
boot_with_keys "$DRIVE" "2026-12-20 10:15:00"

[[ -n ${TLV_BENCH_KEYS:-} ]] && tr -d "\r" <"$DRIVE/KEYS.LOG" | grep "^key " | awk '{ printf "%s %.1f ms\n", $2, ($6 - $4) / 1000 }' >&2
ms() { awk -v us="$1" 'BEGIN { printf "%.1f ms", us / 1000 }'; }
size=$(stat -c %s "$BUILD/dos/tlv.exe")
# The Enter after TLVMENU is the first 1C0D key; its answer is TLV.EXE's first look for a key,
# made once the whole menu is on the screen.
start=$(answer_us "$DRIVE" "key 1C0D" 1)
echo "TLV.EXE at cycles=fixed $BOOT_CYCLES (emulated time)"
echo "  size                       $size bytes ($((size / 1024)) KB)"
echo "  TLVMENU typed to the menu  $(ms "$start")"
# The keys TLV.EXE answered: those after the Enter that started it, up to its X.
answers=()
while read -r _ word _ at _ answer; do
    answers+=("$((answer - at)) $word")
done < <(tr -d '\r' <"$DRIVE/KEYS.LOG" | grep '^key ' | sed -n '/^key 1C0D/,/^key 2D78/p' | sed 1d)
printf '%s\n' "${answers[@]}" | sort -n | awk '
    { us[NR] = $1; key[NR] = $2 }
    END {
        printf "  a key'"'"'s answer (%d keys)   median %.1f ms, slowest %.1f ms (key %s: a screen opened or left)\n",
            NR, us[int((NR + 1) / 2)] / 1000, us[NR] / 1000, key[NR]
    }'
