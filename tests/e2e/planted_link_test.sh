# A link that another user planted is not followed by root's tlv: in a shared sticky folder
# (/tmp's kind), as the kernel's fs.protected_symlinks would not follow it on an open, and in
# any other folder, that user's own above all (tlv --home ~ann/tolvane run by root). The save
# is refused (73) with a line naming the link and why, and what the link leads to stays as it
# was. Root's own links are followed (their target replaced, the link kept); a hard link is
# never written through, since a save puts a new file in the name's place. Root runs, an
# unprivileged user (nobody) plants; skipped (77) where either cannot be had.
source "$(dirname "$0")/lib.sh" "$1"
export XDG_DATA_HOME= HOME="$WORK/user"
unset TLV_DRIVE_C
[[ $(id -u) == 0 ]] || { echo "SKIP: root runs the program here"; exit 77; }
id nobody >/dev/null 2>&1 || { echo "SKIP: no unprivileged user nobody"; exit 77; }
as_nobody() { setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups -- "$@"; }
as_nobody true || { echo "SKIP: cannot run as nobody here"; exit 77; }
chmod 0755 "$WORK"
printf 'the victim\n' >"$WORK/victim.orig"

# folder mode | folder owner | who links | kind | status | the victim afterwards | the reason
while IFS='|' read -r mode owner planter kind status victim reason; do
    rm -rf "$WORK/s" && mkdir "$WORK/s"
    cp "$WORK/victim.orig" "$WORK/victim"
    chown "$owner" "$WORK/s" && chmod "$mode" "$WORK/s"
    if [[ $kind == hard ]]; then
        ln "$WORK/victim" "$WORK/s/localdst.db"
    elif [[ $planter == nobody ]]; then
        as_nobody ln -s "$WORK/victim" "$WORK/s/localdst.db"
    else
        ln -s "$WORK/victim" "$WORK/s/localdst.db"
    fi
    what="a $kind link by $planter in a $mode folder of $owner's"
    set +e
    "$BUILD/tlv" --home "$WORK/s" --set-rule Europe/Warsaw >"$WORK/out" 2>"$WORK/err"
    got=$?
    set -e
    [[ $got == "$status" ]] || fail "$what: status $got, not $status ($(cat "$WORK/err"))"
    case $victim in
        kept) cmp -s "$WORK/victim" "$WORK/victim.orig" || fail "$what: the victim was written" ;;
        replaced) [[ $(stat -c %s "$WORK/victim") == 536 ]] || fail "$what: the target was not replaced" ;;
    esac
    if [[ $status != 0 ]]; then
        grep -qF "$reason: $WORK/s/localdst.db" "$WORK/err" ||
            fail "$what: $(cat "$WORK/err")"
        [[ -L $WORK/s/localdst.db ]] || fail "$what: the link was touched"
    fi
    if [[ $kind == hard ]]; then
        [[ $(stat -c %i "$WORK/s/localdst.db") != $(stat -c %i "$WORK/victim") ]] ||
            fail "$what: written through the hard link"
        [[ $(stat -c %s "$WORK/s/localdst.db") == 536 ]] || fail "$what: no rules file saved"
    fi
    # The same link read: the rules file is not read through it either.
    if [[ $status != 0 ]]; then
        "$BUILD/tlv" --home "$WORK/s" --changes 2027 >/dev/null 2>"$WORK/err" || true
        cmp -s "$WORK/victim" "$WORK/victim.orig" || fail "$what: the victim was written by --changes"
    fi
    echo "$what: $got, the victim $victim"
done <<'TABLE'
1777|root|nobody|symbolic|73|kept|a link another user put in a shared folder
1777|root|root|symbolic|0|replaced
1777|nobody|nobody|symbolic|73|kept|a link that another user owns
0777|root|nobody|symbolic|73|kept|a link that another user owns
0755|nobody|nobody|symbolic|73|kept|a link that another user owns
0755|nobody|root|symbolic|0|replaced
1777|root|root|hard|0|kept
TABLE

# A city file planted as a link in a folder of nobody's: root's tlv does not start there (the
# start-up check reads the city file, and refuses the link as every open does, saying why on
# standard error), so the world clock's F7 never writes through it.
rm -rf "$WORK/s" && mkdir "$WORK/s"
cp "$WORK/victim.orig" "$WORK/victim"
chown nobody "$WORK/s"
as_nobody ln -s "$WORK/victim" "$WORK/s/cityzone.db"
start "$WORK" bash -c "exec $(printf %q "$BUILD/tlv") --home $(printf %q "$WORK/s") 6 2>$(printf %q "$WORK/err")"
status=$(wait_exit)
[[ $status == 5 ]] || fail "a planted cityzone.db: status $status"
grep -qxF "tlv: a link that another user owns: $WORK/s/cityzone.db" "$WORK/err" ||
    fail "a planted cityzone.db: standard error says $(cat "$WORK/err")"
cmp -s "$WORK/victim" "$WORK/victim.orig" || fail "a planted cityzone.db: the victim was written"
[[ -L $WORK/s/cityzone.db ]] || fail "a planted cityzone.db: the link was touched"
echo "a planted cityzone.db in a folder of nobody's: the program does not start there (5)"
echo "planted links: ok"
