# shellcheck shell=bash
# Sourced over system.sh by the steps that make Debian systems and enter
# them: a fresh minimal Debian, any root run as a container.
. "$(dirname "${BASH_SOURCE[0]}")/system.sh"

# The systems' downloads; an apt archive is for systems that follow each
# other (apt locks it, and does not wait).
system_cache=${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/quillmere

# need_containers: systemd-nspawn, which removes its state in
# /run/systemd/nspawn only from a tmpfs: one is mounted there, once.
need_containers() {
    need_packages systemd-container
    mkdir -p /run/systemd/nspawn
    (
        flock 9
        [ "$(stat -f -c %T /run/systemd/nspawn)" = tmpfs ] || mount -t tmpfs -o mode=755 tmpfs /run/systemd/nspawn
    ) 9>/run/systemd/nspawn.lock
}

# in_system ROOT COMMAND...: the command, as root, in a container of ROOT
# (binds in ROOT.nspawn), registered nowhere: this machine need not run
# systemd. Its session (autogroup) takes the caller's niceness.
in_system() {
    local root=$1
    shift
    # shellcheck disable=SC2016  # the container's shell expands them
    systemd-nspawn --quiet --register=no --keep-unit --as-pid2 --pipe --settings=trusted --directory="$root" -- \
        /bin/sh -c '[ ! -e /proc/self/autogroup ] || echo "$0" >/proc/self/autogroup; exec "$@"' "$(nice)" "$@"
}

# fresh_system SUITE FOLDER [ARCHIVE]: a new minimal Debian SUITE in FOLDER,
# apt's archive the cache's ARCHIVE, with this machine's certificate
# authorities.
fresh_system() {
    local suite=$1 root=$2 archive=$system_cache/${3:-apt-$1} minbase
    minbase=$(minbase_tar "$suite")
    mkdir -p "$archive/partial"
    forget_system "$root"
    mkdir -p "$root" && tar --xattrs -C "$root" -xf "$minbase"
    printf '[Files]\nBind=%s:/var/cache/apt/archives\n' "$archive" >"$root.nspawn"
    # No sync after each file: the system lives for one proof.
    echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
    if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
        mkdir -p "$root/usr/local/share/ca-certificates"
        cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    fi
}

# minbase_tar SUITE: a tar of SUITE's minbase system with the installer's
# sources, made once and kept; systems made at once wait for the first.
minbase_tar() {
    local made=$system_cache/debian-$1-minbase-with-updates.tar hooks=()
    # Debian 12's /usr merged by mmdebstrap's hook, not usrmerge (perl and all).
    [ "$1" != bookworm ] || hooks=(--hook-dir=/usr/share/mmdebstrap/hooks/merged-usr)
    mkdir -p "$system_cache"
    (
        flock 9
        if [ ! -f "$made" ]; then
            logged "$made.log" mmdebstrap --variant=minbase "${hooks[@]}" --format=tar "$1" "$made.tmp" \
                "deb http://deb.debian.org/debian $1 main" "deb http://deb.debian.org/debian $1-updates main" \
                "deb http://deb.debian.org/debian-security $1-security main"
            mv "$made.tmp" "$made" && rm -f "$made.log"
        fi
    ) 9>"$system_cache/debian-$1.lock"
    echo "$made"
}

# forget_system FOLDER: the system unmounted and gone.
forget_system() {
    unmount_under "$1"
    rm -rf --one-file-system "${1:?}" "$1.nspawn"
}

# inside ROOT COMMAND: a shell command, as root, in ROOT, in a clean environment.
inside() {
    in_system "$1" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        LANG=C.UTF-8 TERM=dumb /bin/bash -c "$2"
}
