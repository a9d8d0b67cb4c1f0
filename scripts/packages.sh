# shellcheck shell=bash disable=SC2034  # the lists are for the steps that source this file
# Sourced by the steps that install what they need: the Debian packages a
# step needs, installed when they are missing.
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# apt waits up to five minutes for another's dpkg (a fresh desktop's
# unattended upgrades, another step) rather than failing at once; an update
# does not wait for another's package lists, so the steps' own apt-get runs,
# side by side in .ci/run, take turns (a lock of the lists' folder).
apt_waits=(-o DPkg::Lock::Timeout=300)

# apt_get ARGUMENT...: apt-get as root, answering no questions, after any
# other step's; its output is kept aside and shown only when it fails, so
# that the reason is not lost (dpkg's "No space left on device" under apt's
# "returned an error code").
apt_get() {
    local log status=0
    log=$(mktemp)
    as_root flock --verbose --wait 1800 /var/lib/apt/lists env DEBIAN_FRONTEND=noninteractive apt-get "${apt_waits[@]}" -q "$@" >"$log" 2>&1 ||
        status=$?
    [ "$status" -eq 0 ] || tail -n 25 "$log" >&2
    rm -f "$log"
    return "$status"
}

# need_packages PACKAGE...: installs those not yet installed, with apt-get as
# root, else through sudo; without either it prints the command and stops.
need_packages() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "Not a Debian system: make sure these are installed: $*" >&2
        return 0
    fi
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep 'install ok installed' >/dev/null ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local install=(install -y --no-install-recommends "${missing[@]}")
    can_be_root "apt-get update && apt-get ${install[*]}" || return
    echo "Installing ${missing[*]}" >&2
    apt_get update && apt_get "${install[@]}" ||
        { echo "Could not install: ${missing[*]}" >&2; return 1; }
}

# need_architecture ARCH: adds a foreign dpkg architecture, for cross-building
# against its multiarch packages, when it is not there yet.
need_architecture() {
    dpkg --print-foreign-architectures | grep -x "$1" >/dev/null && return 0
    can_be_root "dpkg --add-architecture $1" || return
    echo "Adding the dpkg architecture $1" >&2
    as_root dpkg --add-architecture "$1"
}

# need_build_dependencies [ARCH [PROFILE]]: what debian/control asks to build
# the package (for ARCH, cross-built, when given), installed like the others.
need_build_dependencies() {
    local options=()
    [ -z "${1:-}" ] || options+=(-a "$1")
    [ -z "${2:-}" ] || options+=(-P "$2")
    dpkg-checkbuilddeps "${options[@]}" >/dev/null 2>&1 && return 0
    can_be_root "apt-get build-dep ${options[*]} ./" || return
    echo "Installing the build dependencies of debian/control ${options[*]}" >&2
    apt_get update && apt_get build-dep -y "${options[@]}" ./ ||
        { echo "Could not install the build dependencies" >&2; return 1; }
}

build_packages=(g++ cmake make libglut-dev libglu1-mesa-dev libgl1-mesa-dri)
# What dpkg-buildpackage and the checks of its packages need.
debian_packages=(dpkg-dev debhelper fakeroot lintian devscripts git appstream gnupg)
virtual_display_packages=(xvfb xauth imagemagick)
# What the tests' own build needs, and what they drive the program with.
harness_packages=(libgtest-dev libgmock-dev googletest libbenchmark-dev xdotool x11-utils)
# The architectures the field is proven on besides this machine's: a
# toolchain file each, cmake/linux-ARCH.cmake, which names its cross
# compiler's triplet and the qemu-user emulator that runs what it builds,
# and a preset of its name.
cross_architectures=() cross_packages=(qemu-user)
declare -gA cross_emulators
for toolchain in "$project_root"/cmake/linux-*.cmake; do
    architecture=${toolchain##*/linux-} architecture=${architecture%.cmake}
    cross_architectures+=("$architecture")
    cross_packages+=("g++-$(sed -n 's/^set(quillmere_triplet \(.*\))$/\1/p' "$toolchain")")
    cross_emulators[$architecture]=qemu-$(sed -n 's/^set(quillmere_qemu \(.*\))$/\1/p' "$toolchain")
done
# Where the program is proven besides, each said here alone: Debian's
# suites (12 and 13) of the fresh systems and the boards, the boards'
# architectures (whose packages the release carries beside amd64's), and the
# machines a board's image boots on under qemu.
debian_suites=(bookworm trixie)
board_architectures=(arm64 armhf)
board_machines=(amd64 arm64)
# The checkers of the sources and the page (the tests labelled lint): the
# Nu Html Checker runs on Java.
lint_packages=(clang-tidy reuse default-jre-headless)
# What the page's build needs (the web guide installs the same).
page_packages=(emscripten cmake make)
# The page, its wasm tests under node and its tests in every browser engine. Debian's npm
# is a package of its own; a Node.js that brings npm along needs no other.
web_packages=("${page_packages[@]}" nodejs chromium firefox-esr webkit2gtk-driver imagemagick xz-utils)
command -v npm >/dev/null 2>&1 || web_packages+=(npm)
