# Names as people type them through the real binary: --cities lists every city with its zone
# and offset; --changes reads its words as one name where they make one; other names and
# names without apostrophes or blanks find their city in --changes and --set-rule.
source "$(dirname "$0")/lib.sh" "$1"
DIR="$WORK/home"
cp -r "$BUILD/home" "$DIR"
cd "$DIR"

"$BUILD/tlv" --cities >"$WORK/cities"
[[ $(wc -l <"$WORK/cities") == 250 ]] || fail "--cities: $(wc -l <"$WORK/cities") lines"
grep -qE '^NEW YORK +America/New_York +-5\.00 daylight time$' "$WORK/cities" || fail "--cities: no NEW YORK line"
grep -qE '^TOKYO +Asia/Tokyo +\+9\.00$' "$WORK/cities" || fail "--cities: no TOKYO line"
! grep -qE '^\S.{21}- ' "$WORK/cities" || fail "--cities: a city without its zone"
"$BUILD/tlv" --cities extra >/dev/null 2>&1 && fail "--cities took an argument"

# typed words | the cities --changes prints after LOCAL
while IFS='|' read -r typed printed; do
    # shellcheck disable=SC2086
    got=$("$BUILD/tlv" --changes 2027 $typed 2>/dev/null | tail -n +2 | cut -c1-21 | sed 's/ *$//' | paste -sd,)
    [[ $got == "$printed" ]] || fail "--changes $typed: $got, not $printed"
    echo "--changes $typed: $got"
done <<'TABLE'
new york|NEW YORK
new york london|NEW YORK,LONDON
st johns abudhabi|ST JOHN'S,ABU DHABI
nukualofa ndjamena|NUKU'ALOFA,N'DJAMENA
delhi bangalore kiev|NEW DELHI,BENGALURU,KYIV
saint petersburg yangon|ST PETERSBURG,NAYPYIDAW
Chișinău|CHISINAU
TABLE
[[ $("$BUILD/tlv" --set-rule saint petersburg) == "LOCAL                no daylight-saving time in "* ]] ||
    fail "--set-rule saint petersburg"
[[ $("$BUILD/tlv" --set-rule st johns) == "LOCAL                daylight from "* ]] || fail "--set-rule st johns"
echo "city names: ok"
