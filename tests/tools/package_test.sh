# The Debian package to Debian's standard: built as `make deb` builds it, lintian finds no
# error or warning but bogus-mail-host for the default maintainer (the project has no mail
# domain; whoever publishes sets TLV_MAINTAINER), hardening-check passes on the program, and
# the package holds exactly what the README says it installs.
#   package_test.sh <source folder>
set -euo pipefail
SOURCE=$1
for tool in lintian hardening-check dpkg-buildflags dpkg-deb; do
    command -v $tool >/dev/null 2>&1 || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
# A test installs nothing: without the packages `make deb` needs it does not run.
bash "$SOURCE/tools/packages.sh" check deb || { echo "SKIPPED: make deb's packages are missing"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

make -C "$SOURCE" --no-print-directory deb PACKAGES=check BUILD="$WORK/out" DEB_BUILD="$WORK/package" \
    >"$WORK/build.log" 2>&1 || { tail -30 "$WORK/build.log"; fail "make deb failed"; }
! grep -q "warning:" "$WORK/build.log" || { grep "warning:" "$WORK/build.log"; fail "the release build warns"; }
deb=$(ls "$WORK"/out/tolvane_*.deb)

lintian "$deb" >"$WORK/lintian" 2>&1 || true
tags=$(grep -E '^[EW]: ' "$WORK/lintian" | grep -vE ' bogus-mail-host(-in-debian-changelog)? ' || true)
[[ -z $tags ]] || fail "lintian: $tags"

mkdir "$WORK/root"
dpkg-deb -x "$deb" "$WORK/root"
hardening-check --nocfprotection "$WORK/root/usr/bin/tlv" || fail "hardening-check"

expected="./usr/bin/tlv
./usr/share/bash-completion/completions/tlv
./usr/share/doc/tolvane/changelog.gz
./usr/share/doc/tolvane/copyright
./usr/share/man/man1/tlv.1.gz
./usr/share/tolvane/cities.txt
./usr/share/tolvane/cityzone.db
./usr/share/tolvane/cityzone.zones
./usr/share/tolvane/daykeep.com
./usr/share/tolvane/preview.bat
./usr/share/tolvane/tlvdos.exe
./usr/share/tolvane/zone-fix.com"
got=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[[ $got == "$expected" ]] || fail "the package holds: $got"
# The changelog's newest entry is this version, and NEWS's first.
version=$(dpkg-deb -f "$deb" Version)
zcat "$WORK/root/usr/share/doc/tolvane/changelog.gz" | head -1 | grep -qF "tolvane ($version)" ||
    fail "the changelog does not start with $version"
grep -qE "^$version \(" "$SOURCE/NEWS" || fail "NEWS has no entry for $version"
"$WORK/root/usr/bin/tlv" --version | grep -qF "tlv $version (TOLVANE! Ver. 1.03b)" || fail "--version"
echo "package: ok"
