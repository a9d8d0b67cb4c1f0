# shellcheck shell=bash disable=SC2034  # the lists are for the steps that source this file
# Sourced by the steps that install what they need; the lists of it.
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# apt waits for another's dpkg (unattended upgrades, another step); an
# update fails at once, so the steps' apt-get take turns on a lock of the lists.
apt_waits=(-o DPkg::Lock::Timeout=300)

# apt_get ARGUMENT...: apt-get as root, unasked, after any other step's;
# its output's end shown when it fails.
apt_get() {
    local log status=0
    log=$(mktemp)
    as_root flock --verbose --wait 1800 /var/lib/apt/lists env DEBIAN_FRONTEND=noninteractive apt-get "${apt_waits[@]}" -q "$@" >"$log" 2>&1 ||
        status=$?
    [ "$status" -eq 0 ] || tail -n 25 "$log" >&2
    rm -f "$log"
    return "$status"
}

# apt_install WHAT ARGUMENT...: WHAT the step misses, by apt-get update and
# apt-get ARGUMENT... as root; it says so, and what it could not install.
apt_install() {
    can_be_root "apt-get update && apt-get ${*:2}" || return
    echo "Installing $1" >&2
    apt_get update && apt_get "${@:2}" || { echo "Could not install: $1" >&2; return 1; }
}

# need_packages PACKAGE...: installs those missing.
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
    [ ${#missing[@]} -eq 0 ] || apt_install "${missing[*]}" install -y --no-install-recommends "${missing[@]}"
}

# need_architecture ARCH: the foreign dpkg architecture, added if missing.
need_architecture() {
    dpkg --print-foreign-architectures | grep -x "$1" >/dev/null && return 0
    can_be_root "dpkg --add-architecture $1" || return
    echo "Adding the dpkg architecture $1" >&2
    as_root dpkg --add-architecture "$1"
}

# need_build_dependencies [ARCH [PROFILE]]: debian/control's, installed.
need_build_dependencies() {
    local options=()
    [ -z "${1:-}" ] || options+=(-a "$1")
    [ -z "${2:-}" ] || options+=(-P "$2")
    dpkg-checkbuilddeps "${options[@]}" >/dev/null 2>&1 ||
        apt_install "the build dependencies of debian/control ${options[*]}" build-dep -y "${options[@]}" ./
}

build_packages=(g++ cmake make libglut-dev libglu1-mesa-dev libgl1-mesa-dri)
debian_packages=(dpkg-dev debhelper fakeroot lintian devscripts git appstream gnupg)
virtual_display_packages=(xvfb xauth imagemagick)
harness_packages=(libgtest-dev libgmock-dev googletest libbenchmark-dev xdotool x11-utils xz-utils)
test_packages=("${build_packages[@]}" "${virtual_display_packages[@]}" "${harness_packages[@]}")
# The architectures the field is proven on under qemu-user: a preset and a
# cmake/linux-ARCH.cmake each, naming its compiler's triplet and emulator.
cross_architectures=() cross_packages=(qemu-user)
declare -gA cross_emulators
for toolchain in "$project_root"/cmake/linux-*.cmake; do
    architecture=${toolchain##*/linux-} architecture=${architecture%.cmake}
    cross_architectures+=("$architecture")
    cross_packages+=("g++-$(sed -n 's/^set(quillmere_triplet \(.*\))$/\1/p' "$toolchain")")
    cross_emulators[$architecture]=qemu-$(sed -n 's/^set(quillmere_qemu \(.*\))$/\1/p' "$toolchain")
done
# Debian's suites, the boards' architectures (the release carries their
# packages) and the machines a board's image boots on under qemu.
debian_suites=(bookworm trixie)
release_suite=bookworm # the release's build, and its reader's proof
board_architectures=(arm64 armhf)
board_machines=(amd64 arm64)
# The checkers (label lint); the Nu Html Checker runs on Java.
lint_packages=(clang-tidy reuse default-jre-headless)
page_packages=(emscripten cmake make)
# The page's build and tests; a Node.js that brings npm along needs no Debian npm.
web_packages=("${page_packages[@]}" nodejs chromium firefox-esr webkit2gtk-driver imagemagick xz-utils)
command -v npm >/dev/null 2>&1 || web_packages+=(npm)
