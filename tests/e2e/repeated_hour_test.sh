# The world clock in the hour a change back repeats (London, 2026-10-25 01:00-02:00): the
# computer's daylight flag tells the two passes apart only when the computer's zone keeps the
# home city's clock all year. A zone that merely shares London's winter offset (UTC) gets the
# first pass, as `--world --at` does; the live clock and --at then agree. Tz data from the
# tests' own 2025b database; the moments are set with TLV_NOW (so the sanitizer build, which
# libfaketime cannot run beside, runs this too).
source "$(dirname "$0")/lib.sh" "$1"
export XDG_DATA_HOME= HOME="$WORK/user"
export TZDIR="$BUILD/tests/test-tz-2025b"
TLV="$BUILD/tlv"

DIR="$WORK/home"
cp -r "$BUILD/home" "$DIR"
# LONDON into the home slot (the slot that showed it gets the old home city).
python3 - "$DIR/cityzone.db" <<'PY'
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
slots = list(struct.unpack("<21h", data[:42]))
london = next(n + 1 for n in range(250)
              if data[42 + 44 * n + 23:42 + 44 * n + 43].rstrip(b" ") == b"LONDON")
slots = [slots[0] if s == london else s for s in slots]
slots[0] = london
data[:42] = struct.pack("<21h", *slots)
open(path, "wb").write(bytes(data))
PY

world_at() {  # <UTC moment> <TZ>: the live --world with the computer's clock at that moment
    # (TLV_NOW is read as UTC: a local time would be the zone under test's, and the repeated
    # hour is the one such a time cannot name; and a moment of its own, whatever clock this
    # test itself runs on)
    TZ=$2 TLV_NOW=$1 "$TLV" --home "$DIR" --world 2>/dev/null | tr -s ' '
}
# UTC moment | the computer's zone | LONDON's line | NEW YORK's line
while IFS='|' read -r utc zone london newyork; do
    world=$(world_at "$utc" "$zone")
    grep -qxF "$london" <<<"$world" || fail "$zone at $utc UTC: $(grep LONDON <<<"$world")"
    grep -qxF "$newyork" <<<"$world" || fail "$zone at $utc UTC: $(grep 'NEW YORK' <<<"$world")"
done <<'TABLE'
2026-10-25 01:30:00|UTC0|LONDON ☼ 01:30 AM Sun Oct 25 +0|NEW YORK ☼ 08:30 PM Sat Oct 24 -5
2026-10-25 01:30:00|Europe/London|LONDON 01:30 AM Sun Oct 25 +0|NEW YORK ☼ 09:30 PM Sat Oct 24 -5
2026-10-25 00:30:00|Europe/London|LONDON ☼ 01:30 AM Sun Oct 25 +0|NEW YORK ☼ 08:30 PM Sat Oct 24 -5
2026-10-25 01:30:00|GMT0BST,M3.5.0/1,M10.5.0|LONDON 01:30 AM Sun Oct 25 +0|NEW YORK ☼ 09:30 PM Sat Oct 24 -5
TABLE
# The same reading typed in: the first pass, as the live clock on UTC shows it.
[[ $(TZ=UTC0 "$TLV" --home "$DIR" --world --at "2026-10-25 01:30" 2>/dev/null | head -1 |
     tr -s ' ') == "LONDON ☼ 01:30 AM Sun Oct 25 +0" ]] || fail "--world --at: not the first pass"
echo "repeated hour: ok"
