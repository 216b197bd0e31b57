#!/usr/bin/env bash
# The Debian packages the project needs, in one list, and their installation.
#   tools/packages.sh list  build|test|deb    the packages, one a line
#   tools/packages.sh ensure build|test|deb   installs those that are missing: as root with
#                                             apt-get, otherwise through sudo; without either it
#                                             names the command to run and fails
#   tools/packages.sh check  build|test|deb   installs nothing: names those that are missing
#                                             and fails when any is
# build: what `make` and `make run` need; test: that and what `make test` needs (GoogleTest,
# the terminals, DOSBox with the FAT images dosfstools makes and mtools fills, clang-tidy and
# clang-format, and lintian with devscripts' hardening-check for the package's check; xterm
# under Xvfb, driven by xdotool, for the window size request; bash-completion for the
# completion's test);
# deb: that and what `make deb` needs.
set -euo pipefail

build=(make cmake ninja-build g++ libncurses-dev tzdata gzip)
# The DOS programs are built by g++ for 16-bit x86: the host's own on x86, else the cross
# compiler for i686.
# TLV.EXE is built by g++ -m32, whose 32-bit C++ headers come with g++-multilib on amd64.
case $(dpkg --print-architecture 2>/dev/null || echo amd64) in
    amd64) build+=(g++-multilib) ;;
    i386) ;;
    *) build+=(g++-i686-linux-gnu binutils-i686-linux-gnu) ;;
esac
test=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev clang-tidy clang-format tmux screen
      util-linux procps diffutils acl attr locales dosbox faketime dosfstools mtools python3 strace
      dpkg-dev file lintian devscripts xterm xvfb xdotool bash-completion)
deb=(dpkg-dev file)

packages() {
    case $1 in
        build) printf '%s\n' "${build[@]}" ;;
        test) printf '%s\n' "${build[@]}" "${test[@]}" ;;
        deb) printf '%s\n' "${build[@]}" "${deb[@]}" ;;
        *) echo "tools/packages.sh: no such set of packages: $1 (build, test or deb)" >&2; exit 2 ;;
    esac
}

missing() {
    local p
    for p in $(packages "$1"); do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' ||
            echo "$p"
    done
}

ensure() {
    local wanted
    mapfile -t wanted < <(missing "$1")
    ((${#wanted[@]})) || return 0
    local apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
    if [[ $(id -u) -ne 0 ]]; then
        if command -v sudo >/dev/null 2>&1; then
            apt=(sudo DEBIAN_FRONTEND=noninteractive apt-get)
        else
            echo "Missing Debian packages; as root run: apt-get update && apt-get install ${wanted[*]}" >&2
            exit 1
        fi
    fi
    echo "Installing the Debian packages the project needs: ${wanted[*]}"
    # A fresh machine has no package lists yet: fetch them once, when the first try fails.
    "${apt[@]}" install -y --no-install-recommends "${wanted[@]}" ||
        { "${apt[@]}" update && "${apt[@]}" install -y --no-install-recommends "${wanted[@]}"; }
}

check() {
    local wanted
    mapfile -t wanted < <(missing "$1")
    ((${#wanted[@]})) || return 0
    echo "Missing Debian packages: ${wanted[*]}" >&2
    exit 1
}

case ${1:-} in
    list) packages "${2:-test}" ;;
    ensure) ensure "${2:-test}" ;;
    check) check "${2:-test}" ;;
    *) echo "usage: tools/packages.sh list|ensure|check build|test|deb" >&2; exit 2 ;;
esac
