# The command line through the real program: getopt_long's forms, a line checked whole before
# anything is made (a usage error makes no home and writes nothing), --help's last newline, and
# the text options typed in a folder that is no home (~): they work in the user's own home
# when there is one, and say so; else they refuse with the hint of --home, and write nothing.
source "$(dirname "$0")/lib.sh" "$1"
TLV="$BUILD/tlv"
export TZDIR="$BUILD/tests/test-tz-small" TZ=Europe/London XDG_DATA_HOME=
unset TLV_DRIVE_C
HOME_DIR="$WORK/user"
mkdir -p "$HOME_DIR"
listing() { (cd "$WORK" && find . | sort); }

# A usage error: 64, its line, nothing made (not the default home, not DIR), nothing written.
# the words (@ is $WORK) | what standard error says
while IFS='|' read -r words message; do
    words=${words//@/$WORK}
    before=$(listing)
    set +e
    # shellcheck disable=SC2086
    (cd "$HOME_DIR" && HOME="$HOME_DIR" "$TLV" $words >"$WORK/out" 2>"$WORK/err")
    got=$?
    set -e
    [[ $got == 64 ]] || fail "tlv $words: status $got, not 64"
    grep -qF -- "$message" "$WORK/err" || fail "tlv $words: $(cat "$WORK/err")"
    [[ ! -s $WORK/out ]] || fail "tlv $words wrote to standard output"
    rm -f "$WORK/out" "$WORK/err"
    [[ $(listing) == "$before" ]] || fail "tlv $words made something: $(diff <(echo "$before") <(listing))"
    echo "tlv $words: 64, nothing made"
done <<'TABLE'
--home --bogus|no such option: --bogus
--home @/new --bogus|no such option: --bogus
--home --home --world|--home is given twice
--bogus --help|no such option: --bogus
--help --bogus|no such option: --bogus
--version extra|--version takes no words: extra
--cities extra|--cities takes no words: extra
--home @/new --world --at|the moment is missing
--home=@/new --changes --at x|no such option: --at
--cities --world|--cities and --world do not go together
TABLE

# --help ends its text with a newline, and -h is --help.
"$TLV" --help >"$WORK/help"
[[ $(tail -c 1 "$WORK/help" | od -An -c | tr -d ' ') == '\n' ]] || fail "--help ends without a newline"
cmp -s "$WORK/help" <("$TLV" -h) || fail "-h is not --help"

# getopt's forms give what the two-word forms give.
H="$WORK/h"
cp -r "$BUILD/home" "$H"
# two-word form | the same in another form
while IFS='|' read -r plain other; do
    plain=${plain//@/$H} other=${other//@/$H}
    # shellcheck disable=SC2086
    expected=$(eval "\"\$TLV\" $plain" 2>&1) || fail "tlv $plain failed: $expected"
    # shellcheck disable=SC2086
    got=$(eval "\"\$TLV\" $other" 2>&1) || fail "tlv $other failed: $got"
    [[ $got == "$expected" ]] || fail "tlv $other is not tlv $plain: $got"
    echo "tlv $other: as tlv $plain"
done <<'TABLE'
--home @ --cities|--home=@ --cities
--home @ --world --at "2026-12-25 15:00"|--world --at="2026-12-25 15:00" --home=@
--home @ --changes 2027 london|--changes=2027 --home @ -- london
--home @ --changes 2027 new york|--home=@ --changes 2027 -- new york
TABLE

# Text options typed in ~, which is no home: without a home of the user's own they refuse
# (66) with the hint; with one they work there and say so once. Never a file in ~.
OWN="$HOME_DIR/.local/share/tolvane"
# the user's own home | the words | status | what standard error says
while IFS='|' read -r own words status message; do
    rm -rf "$OWN"
    [[ $own == made ]] && mkdir -p "$(dirname "$OWN")" && cp -r "$BUILD/home" "$OWN"
    [[ -e $OWN/localdst.db ]] && cp "$OWN/localdst.db" "$WORK/rules.before" || rm -f "$WORK/rules.before"
    set +e
    (cd "$HOME_DIR" && eval "HOME=\"\$HOME_DIR\" \"\$TLV\" $words" >"$WORK/out" 2>"$WORK/err")
    got=$?
    set -e
    what="tlv $words in ~ ($own)"
    [[ $got == "$status" ]] || fail "$what: status $got, not $status ($(cat "$WORK/err"))"
    message=${message//@/$HOME_DIR}
    [[ $(grep -cF -- "$message" "$WORK/err") == 1 ]] || fail "$what: $(cat "$WORK/err")"
    [[ -z $(cd "$HOME_DIR" && find . -path ./.local -prune -o -type f -print) ]] ||
        fail "$what: wrote into ~: $(cd "$HOME_DIR" && find . -type f)"
    if [[ $own == made && $words == --set-rule* ]]; then
        [[ $(stat -c %s "$OWN/localdst.db") == 536 ]] || fail "$what: the home's rules were not written"
        ! cmp -s "$OWN/localdst.db" "$WORK/rules.before" || fail "$what: the home's rule is as before"
    fi
    echo "$what: $got"
done <<'TABLE'
none|--set-rule Europe/London|66|there is no city file @/cityzone.db: the working directory is no home (give --home DIR
none|--world|66|give --home DIR
none|--cities|66|give --home DIR
made|--set-rule Europe/London|0|--set-rule: no city file here: in your home folder @/.local/share/tolvane
made|--world --at "2026-12-25 15:00"|0|--world: no city file here: in your home folder @/.local/share/tolvane
TABLE
echo "command line: ok"
