# shellcheck shell=bash
# Sourced by the guides' proofs: each reader on a fresh Debian system.
. "$(dirname "${BASH_SOURCE[0]}")/containers.sh"
. "$project_root/scripts/versions.sh"

home=/home/reader

# install_in ROOT PACKAGE...: installs them in the system at ROOT.
install_in() {
    inside "$1" "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ${*:2} >/dev/null"
}

# add_reader ROOT [sudo]: the guides' reader, "reader", an ordinary user;
# with sudo, as a desktop's first user, but with no password to type.
add_reader() {
    inside "$1" "useradd --create-home --shell /bin/bash reader"
    [ "${2:-}" = sudo ] || return 0
    install_in "$1" sudo
    inside "$1" "usermod -aG sudo reader && echo 'reader ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/reader"
}

# hand ROOT FOLDER FILE...: the files, the reader's own, in ROOT's FOLDER.
hand() {
    local root=$1 folder=$2
    shift 2
    inside "$root" "install -d -o reader -g reader $folder"
    install -o "$(stat -c %u "$root$home")" -m 644 "$@" "$root$folder/"
}

# prove_readers SUITE GB READER...: each reader's prove_READER in turn (a
# dash an underscore), with GB free for their systems of SUITE.
prove_readers() {
    local reader
    one_of "$1" "${debian_suites[@]}" || wrong_usage "'$1' is not one of the suites: ${debian_suites[*]}"
    for reader in "${@:3}"; do
        [ "$(type -t "prove_${reader//-/_}")" = function ] || wrong_usage "no reader '$reader'"
    done
    open_suite "$1" "$2"
    shift 2
    for reader in "$@"; do "prove_${reader//-/_}"; done
    echo "== $suite: proven clean"
}

# open_suite SUITE GB: sets suite, archive, roots, logs and started for
# the step's systems in build/clean-systems; a failure's is named at the end.
open_suite() {
    need_root "makes Debian systems"
    need_packages mmdebstrap git autopkgtest dpkg-dev
    need_containers
    suite=$1 archive=apt-$1-$(basename "$0") started=$SECONDS processor_started=$(processor_seconds)
    roots=$(realpath -m "$project_root/build/clean-systems") logs=$roots/$suite-logs-$(basename "$0")
    mkdir -p "$logs"
    local free
    free=$(($(df --output=avail -k "$roots" | tail -n 1) / 1048576))
    [ "$free" -ge "$2" ] || fail "it needs $2 GB free in $roots; it has $free GB"
    at_exit name_what_failed
}

# need_release: sets name, debian_version, dist (HEAD's release folder) and
# tarball, the upstream tarball there.
need_release() {
    [ -z "${dist:-}" ] || return 0
    name=$(release_name)
    debian_version=$(source_version "$name")
    dist=$(release_folder "$name")
    tarball=$dist/quillmere-$name.tar.gz
    [ -f "$dist/quillmere_$debian_version.dsc" ] &&
        cmp -s "$("$project_root/scripts/upstream-tarball" "$logs")" "$tarball" ||
        fail "no release of the committed HEAD in $dist: run scripts/release first"
}

# follow ROOT FOLDER GUIDE BLOCK...: the guide's blocks, run by the reader in
# FOLDER, each logged as SYSTEM-BLOCK.log; follow_as USER ROOT ...: by USER.
follow() {
    follow_as reader "$@"
}
follow_as() {
    local user=$1 root=$2 folder=$3 guide=$4 block
    shift 4
    for block in "$@"; do
        logged "$logs/$system-$block.log" "$project_root/scripts/guide" run --root "$root" --user "$user" --in "$folder" "$guide" "$block"
    done
}

# new_system NAME [sudo]: sets system and root to a fresh system of the
# suite, with apt's lists and the reader.
new_system() {
    system=$1 root=$roots/$suite-$1
    fresh_system "$suite" "$root" "$archive"
    inside "$root" '! command -v git' >/dev/null || fail "git is on the fresh system"
    inside "$root" "apt-get update -qq"
    add_reader "$root" "${2:-}"
    # Its work yields as the step's own does.
    local priority
    priority=$(inside "$root" 'sed -n "s/.* nice //p" /proc/self/autogroup 2>/dev/null || nice')
    [ "$priority" = "$(nice)" ] || fail "the system's session runs at niceness $priority, not the step's $(nice)"
}

# passed MESSAGE: the system proved its part and goes, its times said.
passed() {
    local processor
    forget_system "$root"
    processor=$(processor_seconds)
    echo "ok: $suite, $system: $* ($((SECONDS - started)) s, processor $((processor - processor_started)) s)"
    started=$SECONDS processor_started=$processor
}

# processor_seconds: the processor time of the step's ended commands.
processor_seconds() {
    awk -v tick="$(getconf CLK_TCK)" '{ print int(($16 + $17) / tick) }' "/proc/$$/stat"
}

# clone_in FOLDER [OWNER]: git, and a clone of HEAD in the system's FOLDER.
clone_in() {
    install_in "$root" git
    git clone --quiet --no-local "$project_root" "$root$1"
    [ -z "${2:-}" ] || inside "$root" "chown -R $2:$2 $1"
}

# name_what_failed: the system a failure left, if any.
name_what_failed() {
    [ -z "${root:-}" ] || [ ! -d "$root" ] || echo "FAILED: $suite, $system: kept in $root, logs in $logs" >&2
}
