#!/usr/bin/env bash
# Whether the C++ sources are laid out as .clang-format says: names every file that differs
# and fails if any does. `make format` lays them out so.
#   check_format.sh <source folder>
set -euo pipefail
SOURCE=$1
command -v clang-format >/dev/null 2>&1 || { echo "SKIPPED: clang-format is not installed"; exit 77; }
cd "$SOURCE"
folders=()
for folder in src tests tools bench fuzz; do [[ -d $folder ]] && folders+=("$folder"); done
mapfile -d '' files < <(find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
((${#files[@]})) || { echo "format: ok (no sources)"; exit 0; }
# All files in one clang-format first (a process for each took most of the check's time); only
# when that finds a difference is each file asked alone, to name the ones that differ.
clang-format --dry-run -Werror --style=file "${files[@]}" >/dev/null 2>&1 && { echo "format: ok"; exit 0; }
differ=()
for file in "${files[@]}"; do
    clang-format --dry-run -Werror --style=file "$file" >/dev/null 2>&1 || differ+=("$file")
done
((${#differ[@]} == 0)) || {
    printf 'not as .clang-format lays it out (make format): %s\n' "${differ[@]}"
    exit 1
}
echo "format: ok"
