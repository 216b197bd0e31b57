# make install's layout: the program, the man page and a home directory set up from share/ as
# the README says; the program starts there. tlv --help names what the man page names.
source "$(dirname "$0")/lib.sh" "$1"

cmake --install "$BUILD" --prefix "$WORK/prefix" >/dev/null
[[ -x "$WORK/prefix/bin/tlv" && -f "$WORK/prefix/share/man/man1/tlv.1.gz" ]] || fail "installed files"
cmp -s "$WORK/prefix/share/bash-completion/completions/tlv" "$(dirname "$0")/../../packaging/bash-completion/tlv" ||
    fail "the bash completion is not installed"
zcat "$WORK/prefix/share/man/man1/tlv.1.gz" >"$WORK/tlv.1"
mkdir "$WORK/home"
cp "$WORK/prefix/share/tolvane/"* "$WORK/home/"
ln -s "$WORK/prefix/bin/tlv" "$WORK/home/tlv.exe"

help=$("$WORK/prefix/bin/tlv" --help)
for word in VGA NO_COLOR ESCDELAY TLV_DRIVE_ localdst.db cityzone.db "Exit status" F7 Escape; do
    grep -qF -- "$word" <<<"$help" || fail "--help does not mention $word"
    grep -qF -- "$word" "$WORK/tlv.1" || grep -qiF -- "$word" "$WORK/tlv.1" \
        || fail "the man page does not mention $word"
done
"$WORK/prefix/bin/tlv" --version | grep -q "1.03b" || fail "--version"
[[ $("$WORK/prefix/bin/tlv" -V) == $("$WORK/prefix/bin/tlv" --version) ]] || fail "-V"

# Not on a terminal: it says so on stderr and fails; a missing companion is said first.
status=0
(cd "$WORK/home" && echo | "$WORK/prefix/bin/tlv" >/dev/null 2>"$WORK/err") || status=$?
[[ $status == 1 ]] && grep -q "must be a terminal" "$WORK/err" || fail "not a terminal: status $status"
status=0
(cd "$WORK" && HOME="$WORK/user" XDG_DATA_HOME= "$WORK/prefix/bin/tlv" >"$WORK/out" \
    2>"$WORK/err" </dev/null) || status=$?
[[ $status == 2 ]] && grep -q "^Cannot Find: " "$WORK/out" || fail "missing companions: status $status"
# ... and standard error says how a user of the package starts it.
[[ $(cat "$WORK/err") == "tlv: tlv --home starts it in your own folder, $WORK/user/.local/share/tolvane" ]] ||
    fail "no hint of tlv --home: $(cat "$WORK/err")"

start "$WORK/home" "$WORK/prefix/bin/tlv"
wait_for "TOLVANE! - Main Menu"
keys x
[[ $(wait_exit) == 0 ]] || fail "exit status"
# make uninstall takes away what make install put there, and nothing else.
touch "$WORK/prefix/share/user-file"
make -C "$(dirname "$0")/../.." --no-print-directory uninstall BUILD="$BUILD" PREFIX="$WORK/prefix" >/dev/null ||
    fail "make uninstall"
left=$(cd "$WORK/prefix" && find . -type f | sort)
[[ $left == "./share/user-file" ]] || fail "make uninstall left: $left"

# A staged install (DESTDIR) is removed below DESTDIR only: a file of the same name where the
# prefix itself lies (the system's copy, installed by dpkg) stays, and so does everything when
# the manifest lists files of another prefix. /usr's own files are never written to here.
stage=$WORK/stage
mkdir -p "$WORK/sys/bin"
printf 'the system copy\n' >"$WORK/sys/bin/tlv"
[[ -e /usr/bin/tlv ]] && system_copy=$(sha256sum </usr/bin/tlv) || system_copy=none
# install prefix | uninstall prefix | DESTDIR | status of make | the staged files afterwards
while IFS='|' read -r installed uninstalled destdir status staged; do
    installed=${installed//@/$WORK} uninstalled=${uninstalled//@/$WORK} destdir=${destdir//@/$WORK}
    what="installed to $destdir$installed, uninstalled with PREFIX=$uninstalled"
    rm -rf "$stage"
    DESTDIR=$destdir cmake --install "$BUILD" --prefix "$installed" >/dev/null
    [[ -x $destdir$installed/bin/tlv ]] || fail "$what: not staged"
    before=$(cd "$destdir$installed" && find . | sort)
    got=0
    make -C "$(dirname "$0")/../.." --no-print-directory uninstall BUILD="$BUILD" \
        DESTDIR="$destdir" PREFIX="$uninstalled" >/dev/null 2>"$WORK/err" || got=$?
    [[ $got == "$status" ]] || fail "$what: status $got, not $status ($(cat "$WORK/err"))"
    [[ $(cat "$WORK/sys/bin/tlv") == "the system copy" ]] || fail "$what: the system copy went"
    if [[ -e /usr/bin/tlv ]]; then
        [[ $(sha256sum </usr/bin/tlv) == "$system_copy" ]] || fail "$what: /usr/bin/tlv changed"
    else
        [[ $system_copy == none ]] || fail "$what: /usr/bin/tlv went"
    fi
    case $staged in
        gone)
            left=$(cd "$destdir$installed" && find . -not -type d)
            [[ -z $left ]] || fail "$what: left $left"
            [[ ! -e $destdir$installed/share/tolvane ]] || fail "$what: share/tolvane stays" ;;
        kept)
            [[ $(cd "$destdir$installed" && find . | sort) == "$before" ]] ||
                fail "$what: removed some"
            grep -qF "was not installed below PREFIX=$uninstalled" "$WORK/err" ||
                fail "$what: $(cat "$WORK/err")" ;;
    esac
    echo "$what: $got, the staged files $staged"
    rm -f "$BUILD/install_manifest.txt"
done <<'TABLE'
@/sys|@/sys|@/stage|0|gone
/usr|/usr|@/stage|0|gone
@/sys|@/other|@/stage|2|kept
TABLE
echo "native install: ok"
