# The layering check: passes on the tree as it is, and fails, naming the line, on an include
# planted upward (platform including shell), on one sideways between peers, on a backend
# included by the platform's portable root or by the other backend, and on a system header
# planted outside the POSIX backend; one planted in platform/posix itself passes.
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
# The menu program both builds share does not reach the Linux command line above it.
plant shell/program.cpp '#include "cli/exit_status.h"' "shell (layer 6) includes cli (layer 7)"
# The DOS program's start lies below the platform that calls it.
plant dos32/heap.cpp '#include "platform/files.h"' "dos32 (layer 0) includes platform (layer 1)"
# System headers: only platform/ (and tlv's Linux entry point, which composes it) includes them.
plant cli/home_folder.cpp '#include <unistd.h>' \
    "src/cli/home_folder.cpp:$(($(wc -l <"$SOURCE/src/cli/home_folder.cpp") + 1)): cli (layer 7) includes the system header <unistd.h>"
plant shell/program.cpp '#include <unistd.h>' "shell (layer 6) includes the system header <unistd.h>"
plant rules/tzdata/zone_rule.cpp '#  include <sys/stat.h>' "rules (layer 3) includes the system header <sys/stat.h>"
plant editors/tz_rules.cpp '#include <fstream>' "editors (layer 4) includes the system header <fstream>"
plant screen/service.cpp '#include <termios.h>' "screen (layer 3) includes the system header <termios.h>"
plant calendar/days.cpp '#include<term.h>' "calendar (layer 2) includes the system header <term.h>"
# Inside the platform: the interfaces and portable helpers include no backend, and neither
# backend the other; the system's headers are the POSIX backend's alone.
plant platform/cp437.cpp '#include "platform/posix/terminal.h"' \
    "src/platform/cp437.cpp:$(($(wc -l <"$SOURCE/src/platform/cp437.cpp") + 1)): platform includes the backend platform/posix"
plant platform/commands.h '#include "platform/dos/bios.h"' "platform includes the backend platform/dos"
plant platform/posix/terminal.cpp '#include "platform/dos/dos_platform.h"' \
    "platform/posix includes the backend platform/dos"
plant platform/dos/dos_files.cpp '#include "platform/posix/host_file.h"' \
    "platform/dos includes the backend platform/posix"
plant platform/utf8.cpp '#include <termios.h>' "platform (layer 1) includes the system header <termios.h>"
plant platform/dos/dos_clock.cpp '#include <time.h>' "platform (layer 1) includes the system header <time.h>"
plant_passes() {  # plant_passes <file in src> <include line>
    rm -rf "$WORK/tree" && mkdir -p "$WORK/tree" && cp -r "$SOURCE/src" "$WORK/tree/src"
    printf '%s\n' "$2" >>"$WORK/tree/src/$1"
    out=$(bash "$CHECK" "$WORK/tree") || { echo "FAIL: the check refused $2 in $1: $out"; exit 1; }
}
plant_passes platform/posix/host_file.cpp '#include <termios.h>'
plant_passes platform/posix/terminal.cpp '#include "platform/posix/terminfo.h"'
plant_passes platform/dos/dos_files.cpp '#include "platform/dos/bios.h"'
plant_passes platform/key_decoder.cpp '#include "platform/cp437.h"'
plant_passes cli/main.cpp '#include <unistd.h>'
plant_passes clocks/tlv_world.cpp '#include <unordered_map>'
echo "layers check: ok"
