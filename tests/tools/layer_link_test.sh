#!/bin/bash
# The layers' link checks stop a call up the layers: a file planted at the calendar's place
# links when it calls the platform below it, and fails to link, on that very call, when it calls
# the rules above it; and one planted among the platform's portable helpers fails to link when
# it calls the POSIX backend.
#   layer_link_test.sh <build folder>
set -uo pipefail
BUILD=$1
output=$(mktemp)
trap 'rm -f "$output"' EXIT

if ! cmake --build "$BUILD" --target planted_downward_call_link_check >"$output" 2>&1; then
    cat "$output"
    echo "FAIL: a call down the layers did not link"
    exit 1
fi
# refused <target> <the planted call's symbol> <what it is>: the target fails to link, on that
# very call, not for another reason (a compile error, say).
refused() {
    if cmake --build "$BUILD" --target "$1" >"$output" 2>&1; then
        cat "$output"
        echo "FAIL: $3 linked"
        exit 1
    fi
    if ! grep -q "undefined reference to .$2" "$output"; then
        cat "$output"
        echo "FAIL: $3 failed to link, but not on the planted call"
        exit 1
    fi
}
refused planted_upward_call_link_check rules::readRules "a call up the layers"
refused planted_backend_call_link_check platform::readBoundedText \
    "a call from the platform's portable helpers into the POSIX backend"
echo "layers: a call up the layers or into a backend fails to link, a call down links"
