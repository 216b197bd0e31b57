#!/usr/bin/env bash
# clang-tidy's checks (.clang-tidy) over every source of the programs and tools, as the builds
# compile them: the host build's compile_commands.json, and for the sources only the DOS
# programs compile (TLV.EXE's start and runtime, its console and main, ZONE-FIX's runtime) the
# DOS programs' database, <build folder>/dos/compile_commands.json. Fails naming each finding.
# A file passed once is not looked at again until it, a header of src/ or .clang-tidy changes.
#   tidy.sh <source folder> <build folder> [parallel jobs, 4 at most by default]
set -euo pipefail
SOURCE=$(cd "$1" && pwd) BUILT=$(cd "$2" && pwd)
JOBS=${3:-$(($(nproc) < 4 ? $(nproc) : 4))}
command -v clang-tidy >/dev/null 2>&1 || { echo "SKIPPED: clang-tidy is not installed"; exit 77; }
[[ -f $BUILT/compile_commands.json ]] || { echo "FAIL: $BUILT has no compile_commands.json"; exit 1; }
[[ -f $BUILT/dos/compile_commands.json ]] || { echo "FAIL: $BUILT has no dos/compile_commands.json"; exit 1; }
STAMPS=$BUILT/tidy
mkdir -p "$STAMPS"

# What every file's result depends on besides itself.
common=$( { cat "$SOURCE/.clang-tidy"; find "$SOURCE/src" -name .clang-tidy -print0 | sort -z | xargs -0 cat;
            clang-tidy --version;
            find "$SOURCE/src" -name '*.h' -print0 | sort -z | xargs -0 cat; } | sha256sum | cut -c1-64)
# Each source of src/ and tools/ once, with the database that compiles it: the host's where it
# does, else the DOS programs'.
mapfile -t files < <(python3 -c '
import json, sys
source = sys.argv[3]
seen = set()
for folder in sys.argv[1:3]:
    for entry in json.load(open(folder + "/compile_commands.json")):
        path = entry["file"]
        if path.startswith((source + "/src/", source + "/tools/")) and path not in seen:
            seen.add(path)
            print(path + "|" + folder)
' "$BUILT" "$BUILT/dos" "$SOURCE" | sort)
((${#files[@]})) || { echo "FAIL: no source of src/ or tools/ in the compile commands"; exit 1; }

todo=()
for entry in "${files[@]}"; do
    file=${entry%%|*}
    key=$(cat "$file" | sha256sum | cut -c1-64)$common
    stamp=$STAMPS/$(printf %s "${file#"$SOURCE"/}" | tr / _).ok
    [[ -f $stamp && $(cat "$stamp") == "$key" ]] || todo+=("$entry|$stamp|$key")
done

check() {  # check <file>|<database folder>|<stamp>|<key>: the stamp written when clang-tidy finds nothing
    local file=${1%%|*} rest=${1#*|}
    local database=${rest%%|*}
    rest=${rest#*|}
    local stamp=${rest%%|*} key=${rest#*|}
    if out=$(clang-tidy -p "$database" --quiet "$file" 2>&1); then
        printf '%s' "$key" >"$stamp"
    else
        printf '%s\n' "$out" | grep -E 'error:|warning:' | grep -v 'warnings generated' >&2 ||
            printf '%s\n' "$out" >&2
        return 1
    fi
}
export -f check
status=0
if ((${#todo[@]})); then
    printf '%s\0' "${todo[@]}" | xargs -0 -n 1 -P "$JOBS" bash -c 'check "$0"' || status=1
fi
((status == 0)) || { echo "FAIL: clang-tidy found the above"; exit 1; }
echo "clang-tidy: ${#files[@]} files, ${#todo[@]} looked at again, nothing found"
