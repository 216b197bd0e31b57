#!/bin/bash
# Checks that every #include "folder/..." in src/ goes down the layers, never up or sideways:
# a folder may include its own headers and those of a lower layer only. The layers are those of
# docs/ARCHITECTURE.md, lowest first; folders on one line are peers and do not include each other.
# Inside platform/, the interfaces and portable helpers at its root include neither backend, and
# the two backends (platform/posix, platform/dos) do not include each other.
# Outside platform/posix/, an #include <...> names a header of the C++ library and nothing else:
# the system (the C library's, POSIX's and the terminal's headers) is reached through the POSIX
# backend, and the DOS backend reaches DOS through its own calls (platform/dos/bios.h).
#   check_layers.sh [<source tree>]      prints each include that breaks a rule; 1 if any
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
    "cli"
)
declare -A rank
for i in "${!LAYERS[@]}"; do
    for folder in ${LAYERS[$i]}; do rank[$folder]=$i; done
done
PLATFORM_RANK=${rank[platform]}
# The rooms of platform/, and the backends each may include: the root none, a backend only itself.
declare -A backends_allowed=([platform]="" [platform/posix]="posix" [platform/dos]="dos")
BACKEND='^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/([^/"]+)/'

# The C++ library's headers that code outside platform/posix/ may include. Left out on purpose:
# <fstream> (host files are read and written through platform/posix/host_file.h and Files) and
# <csignal> (signals are the terminal's, in platform/posix/). The C headers <stdint.h> and
# <stddef.h> stand in for <cstdint> and <cstddef> in the freestanding code ZONE-FIX compiles.
CXX_HEADERS=" algorithm any array atomic bit bitset cassert cctype cerrno cfloat charconv chrono
    cinttypes climits clocale cmath compare complex concepts cstdarg cstddef cstdint cstdio
    cstdlib cstring ctime cwchar cwctype deque exception expected format forward_list functional
    initializer_list iomanip ios iosfwd iostream istream iterator limits list locale map memory
    memory_resource new numbers numeric optional ostream queue random ranges ratio regex
    scoped_allocator set source_location span sstream stack stdexcept streambuf string
    string_view system_error tuple type_traits typeindex typeinfo unordered_map unordered_set
    utility valarray variant vector version filesystem stdint.h stddef.h "
# Where the system's headers may be included: the POSIX backend.
SYSTEM_FOLDERS=" platform/posix "
# The entry point of tlv on Linux composes the platform and may set up the process itself (its
# includes still go down the layers).
COMPOSITION_ROOTS=" src/cli/main.cpp "

# What an include names: the folder of a quoted one, the header of an angled one. (Matched in
# the shell itself: a program started for each of some 1,500 lines made the check take seconds.)
QUOTED='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)/'
ANGLED='^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]*)>'

# room_of <file>: the folder of src/ a file is in, platform's rooms apart (platform, platform/posix,
# platform/dos); other folders' sub-folders are their folder's.
room_of() {
    local relative=${1#"$ROOT"/src/}
    case $relative in
        platform/*/*) echo "platform/${relative#platform/}" | cut -d/ -f1-2 ;;
        *) echo "${relative%%/*}" ;;
    esac
}

broken=0
for dir in "$ROOT"/src/*/; do
    from=$(basename "$dir")
    if [[ -z ${rank[$from]+set} ]]; then
        echo "src/$from: a folder with no layer (add it to docs/ARCHITECTURE.md and this check)"
        broken=1
        continue
    fi
    while IFS=: read -r file line text; do
        [[ $text =~ $QUOTED ]] || continue
        to=${BASH_REMATCH[1]}
        [[ $to == "$from" ]] && continue
        if [[ -z ${rank[$to]+set} ]] || ((rank[$to] >= rank[$from])); then
            echo "${file#"$ROOT"/}:$line: $from (layer ${rank[$from]}) includes $to" \
                "(layer ${rank[$to]:-none}): ${text#"${text%%[![:space:]]*}"}"
            broken=1
        fi
    done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' -r "$dir" || true)
    if [[ $from == platform ]]; then
        while IFS=: read -r file line text; do
            [[ $text =~ $BACKEND ]] || continue
            to=${BASH_REMATCH[1]}
            room=$(room_of "$file")
            [[ ${backends_allowed[$room]} == "$to" ]] && continue
            echo "${file#"$ROOT"/}:$line: $room includes the backend platform/$to, which only" \
                "platform/$to itself may: ${text#"${text%%[![:space:]]*}"}"
            broken=1
        done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/[^/"]+/' -r "$dir" || true)
    fi
    ((rank[$from] >= PLATFORM_RANK)) || continue
    while IFS=: read -r file line text; do
        [[ $COMPOSITION_ROOTS == *" ${file#"$ROOT"/} "* ]] && continue
        [[ $SYSTEM_FOLDERS == *" $(room_of "$file") "* ]] && continue
        [[ $text =~ $ANGLED ]] || continue
        header=${BASH_REMATCH[1]}
        [[ $CXX_HEADERS == *[[:space:]]"$header"[[:space:]]* ]] && continue
        echo "${file#"$ROOT"/}:$line: $from (layer ${rank[$from]}) includes the system header" \
            "<$header>, which only platform/posix/ may: ${text#"${text%%[![:space:]]*}"}"
        broken=1
    done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' -r "$dir" || true)
done
((broken == 0)) && echo "layers: every include goes down, and only platform/posix/ includes the system"
exit "$broken"
