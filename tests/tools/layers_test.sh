# The layering check: passes on the tree as it is, and fails, naming the line, on an include
# planted upward (platform including shell) and on one sideways between peers.
#   layers_test.sh <source tree>
set -euo pipefail
SOURCE=$1
CHECK=$SOURCE/tools/check_layers.sh
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

bash "$CHECK" "$SOURCE" || { echo "FAIL: the tree breaks its layers"; exit 1; }

plant() {  # plant <file in src> <include line> <what the check must say>
    rm -rf "$WORK/tree" && mkdir -p "$WORK/tree" && cp -r "$SOURCE/src" "$WORK/tree/src"
    printf '%s\n' "$2" >>"$WORK/tree/src/$1"
    if out=$(bash "$CHECK" "$WORK/tree"); then
        echo "FAIL: the check passed with $2 in $1"; exit 1
    fi
    grep -qF "$3" <<<"$out" || { echo "FAIL: the check said: $out"; exit 1; }
}
plant platform/cp437.cpp '#include "shell/program.h"' \
    "src/platform/cp437.cpp:$(($(wc -l <"$SOURCE/src/platform/cp437.cpp") + 1)): platform (layer 1) includes shell (layer 6)"
plant screen/service.cpp '  #  include "rules/city_file.h"' "screen (layer 3) includes rules (layer 3)"
plant rules/posix_tz.cpp '#include "nowhere/thing.h"' "rules (layer 3) includes nowhere (layer none)"
# The DOS program's start lies below the platform that calls it.
plant dos32/heap.cpp '#include "platform/files.h"' "dos32 (layer 0) includes platform (layer 1)"
echo "layers check: ok"
