# The folder each text option works in follows the interactive program's rule: the working
# directory when a DOS drive holds it, refused (3, "lies on no DOS drive") when none does; with
# --home, that folder, given a drive letter of its own when no drive holds it. The drive map
# never sends an option to another folder (the drive's root), nor is a file there unseen.
source "$(dirname "$0")/lib.sh" "$1"
export XDG_DATA_HOME= HOME="$WORK/user"
unset TLV_DRIVE_C TLV_DRIVE_D

# A fingerprint of every file below the work folder, to see that a refusal wrote nothing.
fingerprint() { (cd "$WORK/t" && find . -type f -exec md5sum {} + | sort); }

# option | where: the working directory, the drive (C:) and --home's folder | status
while IFS='|' read -r option cwd drive home status; do
    rm -rf "$WORK/t"
    mkdir -p "$WORK/t/drive" "$WORK/t/user"
    cp -r "$BUILD/home" "$WORK/t/drive/home"
    cp -r "$BUILD/home" "$WORK/t/else"
    rm -f "$WORK/t/drive/home/localdst.db" "$WORK/t/else/localdst.db"
    before=$(fingerprint)
    arguments=($option)
    [[ -n $home ]] && arguments=(--home "$WORK/t/$home" "${arguments[@]}")
    set +e
    (cd "$WORK/t/$cwd" && TLV_DRIVE_C=${drive/#@/$WORK/t/} "$BUILD/tlv" "${arguments[@]}") \
        >"$WORK/out" 2>"$WORK/err"
    got=$?
    set -e
    what="$option in $cwd, C: $drive, --home ${home:-none}"
    [[ $got == "$status" ]] || fail "$what: status $got, not $status ($(cat "$WORK/err"))"
    [[ ! -e $WORK/t/drive/localdst.db && ! -e $WORK/t/drive/cityzone.db ]] ||
        fail "$what: wrote into the drive's root"
    if [[ $status == 3 ]]; then
        grep -qE "lies on no DOS drive|there is no folder" "$WORK/err" ||
            fail "$what: $(cat "$WORK/err")"
        [[ $(fingerprint) == "$before" ]] || fail "$what: a refusal wrote"
        [[ ! -s $WORK/out ]] || fail "$what printed: $(cat "$WORK/out")"
    elif [[ $option == --set-rule* ]]; then
        [[ -f $WORK/t/${home:-$cwd}/localdst.db ]] || fail "$what: no localdst.db where it works"
    else
        [[ -s $WORK/out || $option == --update-cities ]] || fail "$what printed nothing"
    fi
    echo "$what: $got"
done <<'TABLE'
--set-rule Europe/Warsaw|drive/home|@drive||0
--set-rule Europe/Warsaw|else|@drive||3
--set-rule Europe/Warsaw|else|/nonexistent||3
--set-rule Europe/Warsaw|drive|@drive|else|0
--set-rule Europe/Warsaw|else|/nonexistent|else|0
--set-rule Europe/Warsaw|drive|@drive|missing|3
--update-cities|drive/home|@drive||0
--update-cities|else|@drive||3
--update-cities|else|/nonexistent||3
--update-cities|drive|@drive|else|0
--update-cities|drive|@drive|missing|3
--world|drive/home|@drive||0
--world|else|@drive||3
--world|else|/nonexistent||3
--world|drive|@drive|else|0
--world|drive|/nonexistent|else|0
--world|drive|@drive|missing|3
--changes 2027 london|drive/home|@drive||0
--changes 2027 london|else|@drive||3
--changes 2027 london|else|/nonexistent||3
--changes 2027 london|drive|@drive|else|0
--changes 2027 london|drive|@drive|missing|3
TABLE
echo "option folder: ok"
