#!/bin/bash
# Checks that every #include "folder/..." in src/ goes down the layers, never up or sideways:
# a folder may include its own headers and those of a lower layer only. The layers are those of
# docs/ARCHITECTURE.md, lowest first; folders on one line are peers and do not include each other.
#   check_layers.sh [<source tree>]      prints each include that breaks the order; 1 if any
set -euo pipefail
ROOT=${1:-$(dirname "$0")/..}
LAYERS=(
    "dos32"
    "platform"
    "calendar"
    "rules screen"
    "dos editors"
    "clocks install"
    "shell"
)
declare -A rank
for i in "${!LAYERS[@]}"; do
    for folder in ${LAYERS[$i]}; do rank[$folder]=$i; done
done

broken=0
for dir in "$ROOT"/src/*/; do
    from=$(basename "$dir")
    if [[ -z ${rank[$from]+set} ]]; then
        echo "src/$from: a folder with no layer (add it to docs/ARCHITECTURE.md and this check)"
        broken=1
        continue
    fi
    while IFS=: read -r file line text; do
        to=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
        [[ $to == "$from" ]] && continue
        if [[ -z ${rank[$to]+set} ]] || ((rank[$to] >= rank[$from])); then
            echo "${file#"$ROOT"/}:$line: $from (layer ${rank[$from]}) includes $to" \
                "(layer ${rank[$to]:-none}): ${text#"${text%%[![:space:]]*}"}"
            broken=1
        fi
    done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' -r "$dir" || true)
done
((broken == 0)) && echo "layers: every include goes down"
exit "$broken"
