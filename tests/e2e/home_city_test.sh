# The home city of a new --home folder keeps the user's time, for every zone of zone1970.tab.
# This test works out from Python's zoneinfo (not from the program) which zones some city of
# the file keeps the time of all through a year and the next; for each of them the world clock
# of a new home folder, at several moments, shows every one of its 21 cities at the time of
# that city's own zone. For the others tlv says on standard error which city it took. All on
# the tests' tz release 2026f (the most eventful: Vancouver, Edmonton, Casablanca and Havana
# change), made at the start of its year (TLV_NOW), whatever the machine's tz data and date.
source "$(dirname "$0")/lib.sh" "$1"
export XDG_DATA_HOME=
TZDB="$BUILD/tests/test-tz-2026f"
export TZDIR="$TZDB" TLV_NOW="$(release_year "$TZDB")-01-01 00:00:00"
# The cities a home gets from this tz database, and from when each city's rule governs.
"$BUILD/cityzone_builder" --quiet --home Etc/UTC "$TZDB" "$BUILD/share/tolvane/cities.txt" \
    "$WORK/built.db" "$WORK/built.report" "$WORK/built.zones" || fail "the city builder"

python3 - "$BUILD" "$WORK" "$TZDB" <<'PY'
import concurrent.futures, datetime as dt, os, re, subprocess, sys, zoneinfo
from zoneinfo import ZoneInfo

build, work, tzdb = sys.argv[1:4]
zoneinfo.reset_tzpath([tzdb])
year = int(os.environ["TLV_NOW"][:4])
start = dt.datetime(year, 1, 1, tzinfo=dt.timezone.utc)
end = dt.datetime(year + 2, 1, 1, tzinfo=dt.timezone.utc)

def signature(name):
    """The zone's offset at the start and each change in the two years, to the minute."""
    z = ZoneInfo(name)
    off = lambda t: t.astimezone(z).utcoffset()
    changes, t, day = [], start, dt.timedelta(days=1)
    while t < end:
        if off(t) != off(t + day):
            lo, hi = t, t + day
            while hi - lo > dt.timedelta(minutes=1):
                mid = lo + (hi - lo) / 2
                (lo, hi) = (mid, hi) if off(mid) == off(lo) else (lo, mid)
            changes.append((hi.replace(second=0, microsecond=0), off(hi)))
        t += day
    return (off(start), tuple(changes))

cities = {}  # name -> zone
zones_of_cities = []
for line in open(os.path.join(work, "built.zones")):
    if line.startswith("#") or not line.strip(): continue
    number, zone, name = line.rstrip("\n").split("\t")
    cities[name] = zone
    zones_of_cities.append(zone)
# A city whose zone changed its rule this year keeps the rule from now on (the build's report
# says from when, in a city record's last field): before that moment its record cannot be its
# zone's clock, so it keeps no zone's clock all through the two years.
since = {}
for line in open(os.path.join(work, "built.report")):
    fields = line.rstrip("\n").split("\t")
    if fields[0] == "city" and fields[6]:
        since[fields[2]] = dt.datetime.strptime(fields[6], "%Y-%m-%d %H:%M UTC").replace(tzinfo=dt.timezone.utc)
kept = {signature(zone) for name, zone in cities.items() if since.get(name, start) <= start}
zones = [l.split("\t")[2].strip() for l in open(os.path.join(tzdb, "zone1970.tab"))
         if not l.startswith("#") and l.strip()]

def check(index_zone):
    index, zone = index_zone
    folder = os.path.join(work, "h%d" % index)
    env = dict(os.environ, TZ=zone, HOME=os.path.join(work, "user"))
    made = subprocess.run([os.path.join(build, "tlv"), "--home", folder], env=env,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True)
    notice = [l for l in made.stderr.splitlines() if l.startswith("tlv: --home: no city")]
    # A zone of a city of the file gets that city, whenever its rule starts.
    if zone not in zones_of_cities and signature(zone) not in kept:
        return None if notice else "%s: no city keeps its time, and tlv said nothing" % zone
    if notice:
        return "%s: some city keeps its time, yet tlv said: %s" % (zone, notice[0])
    z = ZoneInfo(zone)
    for moment in (dt.datetime(year, 1, 15, 12, 0, tzinfo=dt.timezone.utc),
                   dt.datetime(year, 7, 15, 3, 0, tzinfo=dt.timezone.utc),
                   dt.datetime(year + 1, 3, 31, 20, 0, tzinfo=dt.timezone.utc),
                   dt.datetime(year + 1, 10, 31, 12, 0, tzinfo=dt.timezone.utc)):
        at = moment.astimezone(z).strftime("%Y-%m-%d %H:%M")
        world = subprocess.run([os.path.join(build, "tlv"), "--home", folder, "--world", "--at", at],
                               env=env, capture_output=True, text=True)
        if world.returncode != 0:
            return "%s: --world --at %s: %s" % (zone, at, world.stderr.strip())
        for number, line in enumerate(world.stdout.splitlines()):
            m = re.match(r"^(.*?)\s*☼?\s+(\d\d):(\d\d) (AM|PM) \w{3} (\w{3}) +(\d+)", line)
            if not m: return "%s: a line --world printed: %r" % (zone, line)
            name = m.group(1).replace("☼", "").strip()
            # Every slot's time comes from the home city's rule (the first line): before that
            # rule starts, none can be checked; a slot's own rule likewise.
            if moment < since.get(name, start):
                if number == 0: break
                continue
            if name not in cities: continue  # a city whose name is cut in its field
            local = (moment + dt.timedelta(seconds=30)).astimezone(ZoneInfo(cities[name]))
            shown = "%s:%s %s %s %d" % (m.group(2), m.group(3), m.group(4), m.group(5), int(m.group(6)))
            expected = local.strftime("%I:%M %p %b ") + str(local.day)
            if shown != expected:
                return "%s at %s: %s shows %s, its zone %s" % (zone, at, name, shown, expected)
    return None

with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
    failures = [f for f in pool.map(check, enumerate(zones)) if f]
for f in failures[:20]: print("FAIL:", f)
print("zones: %d, kept by some city: %d, failures: %d" %
      (len(zones), sum(z in zones_of_cities or signature(z) in kept for z in zones), len(failures)))
sys.exit(1 if failures else 0)
PY
# A zone no city keeps the time of, in any month: one line names it, and UTC stays home.
set +e
TZ=Etc/GMT+12 HOME="$WORK/user" "$BUILD/tlv" --home "$WORK/gmt12" </dev/null >/dev/null 2>"$WORK/err"
set -e
grep -qxF "tlv: --home: no city of the city file keeps the time of Etc/GMT+12; the home city is UTC" \
    "$WORK/err" || fail "Etc/GMT+12: $(cat "$WORK/err")"
[[ $(od -An -tu2 -N2 "$WORK/gmt12/cityzone.db" | tr -d ' ') == \
   $(od -An -tu2 -N2 "$BUILD/share/tolvane/cityzone.db" | tr -d ' ') ]] || fail "Etc/GMT+12: the home city moved"
echo "home city: ok"
