# shellcheck shell=bash
# Sourced by the proofs that change the machine they run on (scripts/prove-*,
# scripts/windows-build, scripts/screenshot): what only they do, each said
# once, over the steps' own library (packages.sh, common.sh): root, fresh
# systems and their reader, mounts undone at exit, logged commands, a virtual
# display and the check preset's tools. machine.sh adds a virtual machine.
. "$(dirname "${BASH_SOURCE[0]}")/packages.sh"

# need_root WHAT: stops unless this shell is root, saying what needs it.
need_root() {
    [ "$(id -u)" -eq 0 ] || fail "$(basename "$0") $1: run it as root"
}

# at_exit COMMAND: runs the shell command when the step ends, however it
# ends, after those given later (the last undone first).
at_exit_commands=()
at_exit() {
    at_exit_commands=("$1" "${at_exit_commands[@]}")
    trap run_at_exit EXIT
}
run_at_exit() {
    local undo
    for undo in "${at_exit_commands[@]}"; do eval "$undo" || true; done
}

# unmount_under FOLDER: every mount below FOLDER (from this run or one that
# was killed), deepest first, so that nothing of the machine is below it.
unmount_under() {
    local point
    awk -v under="$1/" 'index($2, under) == 1 { print $2 }' /proc/mounts | sort -r |
        while read -r point; do umount -l "$point"; done
}

# logged LOG COMMAND...: runs the command, its output kept in LOG; when it
# fails, the log's end is shown and the step stops, naming the log.
logged() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 || { tail -n 40 "$log" >&2; fail "$* (its log: $log)"; }
}

# need_proof_packages PACKAGE...: what a proof builds and checks the program
# with (the build, a virtual display, the tests' tools), and those.
need_proof_packages() {
    need_packages "${build_packages[@]}" "${virtual_display_packages[@]}" "${harness_packages[@]}" "$@"
}

# The fresh systems' downloads, kept between runs: the minimal systems' tars,
# and apt archive folders, each shared by the systems that follow each other
# (apt locks an archive while it uses it, and does not wait for another).
system_cache=${XDG_CACHE_HOME:-$HOME/.cache}/quillmere

# fresh_system SUITE FOLDER [ARCHIVE]: a new minimal Debian SUITE
# (minbase_tar's) in FOLDER, mounted for chroot (proc, sys, dev, a
# tmpfs /tmp, the apt archive folder ARCHIVE, apt-SUITE unless named, of
# the cache) and unmounted when the step ends, with what
# Debian's installer leaves in place: the suite's sources with its updates
# and security updates, and this machine's name servers and certificate
# authorities (ca-certificates takes them in when the system installs it).
fresh_system() {
    local suite=$1 root=$2 archive=$system_cache/${3:-apt-$1} minbase
    minbase=$(minbase_tar "$suite")
    mkdir -p "$archive/partial"
    unmount_under "$root"
    rm -rf --one-file-system "$root"
    mkdir -p "$root" && tar --xattrs -C "$root" -xf "$minbase"
    # dpkg without a sync after each file, as Debian's container images have
    # it: a system that lives for one proof needs nothing to survive a crash.
    echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    printf 'deb http://deb.debian.org/debian %s main\n' "$suite" "$suite-updates" >"$root/etc/apt/sources.list"
    printf 'deb http://deb.debian.org/debian-security %s-security main\n' "$suite" >>"$root/etc/apt/sources.list"
    if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
        mkdir -p "$root/usr/local/share/ca-certificates"
        cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    fi
    at_exit "unmount_under $(printf %q "$root")"
    mount_for_chroot "$root"
    mount -t tmpfs tmpfs "$root/tmp"
    mount --bind "$archive" "$root/var/cache/apt/archives"
}

# minbase_tar SUITE: the path of a tar of SUITE's smallest system, made once
# by mmdebstrap (its minbase: the essential and required packages and apt,
# the set debootstrap's minbase has) and kept: a system unpacks it in a
# second. Systems made at once wait here for the first.
minbase_tar() {
    local made=$system_cache/debian-$1-minbase-mmdebstrap.tar hooks=()
    # Debian 12's /usr merged as debootstrap merges it, by mmdebstrap's hook,
    # not by the usrmerge package, which would bring perl along.
    [ "$1" != bookworm ] || hooks=(--hook-dir=/usr/share/mmdebstrap/hooks/merged-usr)
    mkdir -p "$system_cache"
    (
        flock 9
        if [ ! -f "$made" ]; then
            logged "$made.log" mmdebstrap --variant=minbase "${hooks[@]}" --format=tar "$1" "$made.tmp"
            mv "$made.tmp" "$made" && rm -f "$made.log"
        fi
    ) 9>"$system_cache/debian-$1.lock"
    echo "$made"
}

# mount_for_chroot ROOT: the machine's proc, sys and dev in ROOT, as
# programs run there with chroot need them (unmount_under undoes it).
mount_for_chroot() {
    mount -t proc proc "$1/proc" && mount --rbind /sys "$1/sys" && mount --rbind /dev "$1/dev"
}

# forget_system FOLDER: a system whose proof passed, unmounted and removed,
# so that the disk holds only those still in use (one that failed is kept
# to be looked into, and the step names it).
forget_system() {
    unmount_under "$1"
    rm -rf --one-file-system "${1:?}"
}

# inside ROOT COMMAND: a shell command run in the system at ROOT, as root,
# with a clean environment.
inside() {
    chroot "$1" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        LANG=C.UTF-8 TERM=dumb /bin/bash -c "$2"
}

# The guides' reader on a fresh system: "reader", with a home of its own.
home=/home/reader

# add_reader ROOT [sudo]: the guides' reader, "reader", an ordinary user with
# bash; with sudo, as a desktop's first user has it (with no password to
# type, since nobody is there to type it).
add_reader() {
    inside "$1" "useradd --create-home --shell /bin/bash reader"
    [ "${2:-}" = sudo ] || return 0
    inside "$1" "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends sudo >/dev/null &&
        usermod -aG sudo reader && echo 'reader ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/reader"
}

# hand ROOT FOLDER FILE...: the files, the reader's own, in FOLDER of the root.
hand() {
    local root=$1 folder=$2
    shift 2
    inside "$root" "install -d -o reader -g reader $folder"
    install -o "$(stat -c %u "$root$home")" -m 644 "$@" "$root$folder/"
}

# A reader's systems, one after another, for one suite: the caller sets
# suite, roots (the folder the systems are made in), logs (their logs'
# folder) and started (SECONDS when the first began); each system sets
# system and root.

# follow ROOT FOLDER GUIDE BLOCK...: the guide's blocks, in order, as its
# reader runs them in FOLDER, their output in the suite's log folder.
# shellcheck disable=SC2154  # logs, roots and suite are the caller's
follow() {
    local root=$1 folder=$2 guide=$3 block
    shift 3
    for block in "$@"; do
        logged "$logs/$system-$block.log" "$project_root/scripts/guide" run --root "$root" --user reader --in "$folder" "$guide" "$block"
    done
}

# new_system NAME [sudo] [ARCHIVE]: sets system to NAME and root to a fresh
# system of that name for the suite (its apt archive ARCHIVE, when it runs
# beside the others), with the reader (with sudo when asked) and apt's lists.
# shellcheck disable=SC2154  # roots and suite are the caller's
new_system() {
    system=$1 root=$roots/$suite-$1
    fresh_system "$suite" "$root" "${3:-}"
    inside "$root" '! command -v git' >/dev/null || fail "git is on the fresh system"
    inside "$root" "apt-get update -qq"
    add_reader "$root" "${2:-}"
}

# passed MESSAGE: the system proved what it was made for, and goes.
passed() {
    forget_system "$root"
    echo "ok: $suite, $system: $* ($((SECONDS - started)) s)"
    started=$SECONDS
}

# clone_in FOLDER [OWNER]: git, and a clone of HEAD in FOLDER of the system.
clone_in() {
    inside "$root" "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends git >/dev/null"
    git clone --quiet --no-local "$project_root" "$root$1"
    [ -z "${2:-}" ] || inside "$root" "chown -R $2:$2 $1"
}

# name_what_failed: at the end, the system a failure left behind, if any.
name_what_failed() {
    [ -z "${root:-}" ] || [ ! -d "$root" ] || echo "FAILED: $suite, $system: kept in $root, logs in $logs" >&2
}

# start_virtual_display WIDTHxHEIGHT: a virtual screen of that size
# (harness/virtual-screen) on a free display, which DISPLAY then names;
# stopped when the step ends.
start_virtual_display() {
    local number fd
    exec {fd}< <(exec "$project_root/harness/virtual-screen" "$1")
    at_exit "kill $! 2>/dev/null"
    read -r -t 10 -u "$fd" number || fail "the virtual screen did not start"
    export DISPLAY=":$number"
}

# check_tool TARGET: the path of a tool built from the check preset (the
# display tests' checks, run on what a proof shows).
check_tool() {
    cmake --preset check >/dev/null && cmake --build --preset check --target "$1" >/dev/null &&
        echo "$project_root/build/check/tests/$1"
}
