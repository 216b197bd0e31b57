#!/usr/bin/env bash
# clang-tidy's checks (.clang-tidy) over the program's sources and tools, as the build compiles
# them (its compile_commands.json); fails naming each finding. In a git checkout it looks at
# the files the branch changes against origin/main (TLV_TIDY_BASE=<revision> for another base),
# all of them when a header of src/ or .clang-tidy is among the changes or TLV_TIDY_ALL=1 asks;
# elsewhere at all of them. A file passed once is not looked at again until it, a header of src/
# or .clang-tidy changes.
#   tidy.sh <source folder> <build folder> [parallel jobs, 4 at most by default]
set -euo pipefail
SOURCE=$(cd "$1" && pwd) BUILT=$(cd "$2" && pwd)
JOBS=${3:-$(($(nproc) < 4 ? $(nproc) : 4))}
command -v clang-tidy >/dev/null 2>&1 || { echo "SKIPPED: clang-tidy is not installed"; exit 77; }
[[ -f $BUILT/compile_commands.json ]] || { echo "FAIL: $BUILT has no compile_commands.json"; exit 1; }
STAMPS=$BUILT/tidy
mkdir -p "$STAMPS"

# What every file's result depends on besides itself.
common=$( { cat "$SOURCE/.clang-tidy"; clang-tidy --version;
            find "$SOURCE/src" -name '*.h' -print0 | sort -z | xargs -0 cat; } | sha256sum | cut -c1-64)
mapfile -t files < <(python3 -c '
import json, sys
source = sys.argv[2]
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = entry["file"]
    if path.startswith((source + "/src/", source + "/tools/")) and path not in seen:
        seen.add(path)
        print(path)
' "$BUILT/compile_commands.json" "$SOURCE" | sort)
((${#files[@]})) || { echo "FAIL: no source of src/ or tools/ in the compile commands"; exit 1; }
all=${#files[@]}

# The files the branch changes, when it can tell: those since it left origin/main, and those
# not committed yet.
if [[ -z ${TLV_TIDY_ALL:-} ]] && base=$(git -C "$SOURCE" merge-base HEAD "${TLV_TIDY_BASE:-origin/main}" 2>/dev/null); then
    mapfile -t changed < <( { git -C "$SOURCE" diff --name-only "$base"; git -C "$SOURCE" ls-files --others --exclude-standard; } | sort -u)
    if ! printf '%s\n' "${changed[@]}" | grep -qE '^(src/.*\.h|\.clang-tidy)$'; then
        wanted=()
        for file in "${files[@]}"; do
            printf '%s\n' "${changed[@]}" | grep -qxF "${file#"$SOURCE"/}" && wanted+=("$file")
        done
        files=("${wanted[@]}")
    fi
fi

todo=()
for file in "${files[@]}"; do
    key=$(cat "$file" | sha256sum | cut -c1-64)$common
    stamp=$STAMPS/$(printf %s "${file#"$SOURCE"/}" | tr / _).ok
    [[ -f $stamp && $(cat "$stamp") == "$key" ]] || todo+=("$file|$stamp|$key")
done

check() {  # check <file>|<stamp>|<key>: the stamp written when clang-tidy finds nothing
    local file=${1%%|*} rest=${1#*|}
    local stamp=${rest%%|*} key=${rest#*|}
    if out=$(clang-tidy -p "$BUILT" --quiet "$file" 2>&1); then
        printf '%s' "$key" >"$stamp"
    else
        printf '%s\n' "$out" | grep -E 'error:|warning:' | grep -v 'warnings generated' >&2 ||
            printf '%s\n' "$out" >&2
        return 1
    fi
}
export -f check
export BUILT
status=0
if ((${#todo[@]})); then
    printf '%s\0' "${todo[@]}" | xargs -0 -n 1 -P "$JOBS" bash -c 'check "$0"' || status=1
fi
((status == 0)) || { echo "FAIL: clang-tidy found the above"; exit 1; }
echo "clang-tidy: ${#files[@]} of the $all files asked for, ${#todo[@]} looked at again, nothing found"
