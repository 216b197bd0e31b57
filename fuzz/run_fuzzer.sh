#!/usr/bin/env bash
# One fuzz target for a while, on its committed corpus and dictionary, with every sanitizer
# check on (leaks included), in a work folder of its own: the corpus it grows, the inputs that
# failed, and the temporary directory its folders go in, which must be empty at the end.
#   run_fuzzer.sh <fuzz target> <seconds> <corpus> <dictionary> <work folder>
set -euo pipefail
TARGET=$1 SECONDS_TO_RUN=$2 CORPUS=$3 DICTIONARY=$4 WORK=$5
mkdir -p "$WORK/corpus" "$WORK/failed"
TEMP=$(mktemp -d "$WORK/tmp.XXXXXX")
trap 'rm -rf "$TEMP"' EXIT
status=0
env TMPDIR="$TEMP" ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}" \
    "$TARGET" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=1024 \
    -dict="$DICTIONARY" -artifact_prefix="$WORK/failed/" "$WORK/corpus" "$CORPUS" || status=$?
((status == 0)) || exit $status
left=$(find "$TEMP" -mindepth 1 -maxdepth 1)
[[ -z $left ]] || { echo "FAIL: the fuzz target left behind: $left"; exit 1; }
echo "$(basename "$TARGET"): ${SECONDS_TO_RUN} s, nothing found, nothing left behind"
