#!/usr/bin/env bash
# Runs a command without the rights to override file permissions, as an ordinary user has them.
# Root (as in CI) drops CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH from the bounding set, so the
# command it starts never holds them; anyone else has not got them anyway.
set -euo pipefail
if [[ $(id -u) -eq 0 ]]; then
    exec setpriv --bounding-set=-dac_override,-dac_read_search -- "$@"
fi
exec "$@"
