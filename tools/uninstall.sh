#!/usr/bin/env bash
# make uninstall: removes what `make install` (cmake --install) put there, and nothing else.
#   tools/uninstall.sh BUILD DESTDIR PREFIX
# CMake's install manifest lists the installed files as the prefix names them, without
# DESTDIR: a staged install (DESTDIR=D) put them below D, and only there are they removed.
# Every listed file must lie below PREFIX, or nothing is removed: a manifest of an install
# elsewhere (another PREFIX) is no list of what lies below this one.
set -euo pipefail
build=$1 destdir=$2 prefix=${3%/}
manifest=$build/install_manifest.txt
[[ -f $manifest ]] || { echo "nothing installed from $build"; exit 1; }
[[ $prefix == /* ]] || { echo "make uninstall: PREFIX must be an absolute path: $prefix" >&2; exit 1; }
mapfile -t files <"$manifest"
for file in "${files[@]}"; do
    [[ -z $file || $file == "$prefix"/* ]] && continue
    echo "make uninstall: $file was not installed below PREFIX=$prefix (give the PREFIX of" \
        "make install); nothing removed" >&2
    exit 1
done
for file in "${files[@]}"; do
    [[ -n $file ]] && rm -f -- "$destdir$file"
done
# The program's own folders, once they are empty; the folders it shares with others stay.
for folder in share/tolvane share/doc/tolvane; do
    rmdir -- "$destdir$prefix/$folder" 2>/dev/null || true
done
rm -f -- "$manifest"
