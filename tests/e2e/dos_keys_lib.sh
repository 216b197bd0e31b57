# Helpers for the DOSBox tests that drive a DOS program with keys and look at its screens:
# KEYFEED (tests/dos/keyfeed.cpp, docs/DOS_TESTING.md) stays resident, plays the key script
# C:\KEYS.TXT over INT 16h, dumps the screen at the script's markers to C:\<NAME>.DMP and logs
# the emulated times to C:\KEYS.LOG; dos_dump_screen turns a dump into a golden screen image.
# Usage: source dos_keys_lib.sh   (after lib.sh and dosbox_lib.sh)

DUMP_SCREEN="$BUILD/tests/dos_dump_screen"

# key_script <drive folder> <item>...: the key script, one item a line ('t TLVMENU', 'k 1C0D',
# 'w 18', 'd MENU', 'q').
key_script() {
    local drive=$1
    shift
    printf '%s\r\n' "$@" >"$drive/KEYS.TXT"
}

# boot_with_keys <drive folder> [moment] [commands...]: boot (with its BOOT_RATE and
# BOOT_AT_PROMPT) with KEYFEED loaded after AUTOEXEC.BAT, then the commands. The dumps and the
# log of an earlier boot go first.
boot_with_keys() {
    local drive=$1 moment=${2:-}
    shift 2 || shift $#
    [[ -f $drive/KEYS.TXT ]] || fail "no key script in $drive (key_script writes one)"
    cp "$BUILD/dos/keyfeed.com" "$drive/KEYFEED.COM"
    rm -f "$drive"/*.DMP "$drive/KEYS.LOG"
    boot "$drive" "$moment" 'C:\KEYFEED.COM C:\KEYS.TXT C:\KEYS.LOG' "$@"
    [[ -f $drive/KEYS.LOG ]] || { cat "$WORK/dosbox.log" >&2; fail "KEYFEED did not start"; }
    if grep -q '^KEYFEED:' "$drive/KEYS.LOG"; then fail "$(tr -d '\r' <"$drive/KEYS.LOG")"; fi
}

# dump_image <drive folder> <NAME> [r1-r2,c1-c2]...: the dump C:\<NAME>.DMP as a golden screen
# image, the rectangles masked.
dump_image() {
    local drive=$1 name=$2 mask masks=()
    shift 2
    for mask in "$@"; do masks+=(--mask "$mask"); done
    [[ -f $drive/$name.DMP ]] || fail "no dump $name.DMP (did the program reach 'd $name'?)"
    "$DUMP_SCREEN" "$drive/$name.DMP" "${masks[@]}" || fail "$name.DMP is no screen dump"
}

# expect_dump <drive folder> <NAME> <golden image> [r1-r2,c1-c2]...: the dump shows what the
# golden image does, but for the masked cells (a clock's), in text and attributes alike.
expect_dump() {
    local drive=$1 name=$2 golden=$3 mask masks=()
    shift 3
    for mask in "$@"; do masks+=(--mask "$mask"); done
    [[ -f $drive/$name.DMP ]] || fail "no dump $name.DMP (did the program reach 'd $name'?)"
    local difference
    difference=$("$DUMP_SCREEN" "$drive/$name.DMP" "${masks[@]}" --compare "$golden" 2>&1) ||
        fail "$difference"
}

# log_time <drive folder> <line start> <n> <field>: in the n-th line of KEYS.LOG that starts
# with the words given ("key", "key 3B00", "dump MENU", "wait", "start"), the emulated moment
# after the field (at, answer, until), in microseconds since midnight.
log_time() {
    local drive=$1 start=$2 n=$3 field=$4 value
    value=$(tr -d '\r' <"$drive/KEYS.LOG" | grep -F -- "$start " | sed -n "${n}p" |
        sed -n "s/.* $field \([0-9][0-9]*\).*/\1/p")
    [[ -n $value ]] || fail "KEYS.LOG has no '$field' in line $n of '$start': $(cat "$drive/KEYS.LOG")"
    echo "$value"
}

# answer_us <drive folder> <line start> [n]: how long the program took over the n-th key that
# matches (the first by default): from the key's going to its next request for a key.
answer_us() {
    local at answer
    at=$(log_time "$1" "$2" "${3:-1}" at)
    answer=$(log_time "$1" "$2" "${3:-1}" answer)
    echo $((answer - at))
}

# shows <drive folder> <NAME> <text> [-i]: the dump NAME.DMP shows the text (read whole first: a
# grep that stops at the first match would cut the converter's output short).
shows() {
    local image
    image=$(dump_image "$1" "$2")
    grep -q${4:+i}F -- "$3" <<<"$image"
}

# in_dos <folder> <name>: a file of a DOS folder by its name in any case (DOSBox gives the files
# DOS writes capitals).
in_dos() { echo "$1/$(ls "$1" | grep -ix -- "$2" || echo "$2")"; }
