# shellcheck shell=bash
# Sourced by scripts/prove-user-guides and scripts/prove-developer-guides,
# over system.sh: fresh Debian systems as containers, each with a reader.
. "$(dirname "${BASH_SOURCE[0]}")/system.sh"

# fresh_system SUITE FOLDER [ARCHIVE]: a new minimal Debian SUITE in FOLDER,
# apt's archive the cache's ARCHIVE, with this machine's certificate
# authorities, as Debian's installer leaves them.
fresh_system() {
    local suite=$1 root=$2 archive=$system_cache/${3:-apt-$1} minbase
    minbase=$(minbase_tar "$suite")
    mkdir -p "$archive/partial"
    forget_system "$root"
    mkdir -p "$root" && tar --xattrs -C "$root" -xf "$minbase"
    printf '[Files]\nBind=%s:/var/cache/apt/archives\n' "$archive" >"$root.nspawn"
    # No sync after each file: a system that lives for one proof need not survive a crash.
    echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
    if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
        mkdir -p "$root/usr/local/share/ca-certificates"
        cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    fi
}

# minbase_tar SUITE: a tar of SUITE's minbase system with the installer's
# sources, made once by mmdebstrap and kept; systems made at once wait here
# for the first.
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

# forget_system FOLDER: a system unmounted and removed.
forget_system() {
    unmount_under "$1"
    rm -rf --one-file-system "${1:?}" "$1.nspawn"
}

# inside ROOT COMMAND: a shell command, as root, in ROOT, in a clean environment.
inside() {
    in_system "$1" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        LANG=C.UTF-8 TERM=dumb /bin/bash -c "$2"
}

home=/home/reader # the reader's own

# add_reader ROOT [sudo]: the guides' reader, "reader", an ordinary user;
# with sudo, as a desktop's first user, but with no password to type.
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
    mkdir -p "$project_root/build/clean-systems"
    roots=$(realpath "$project_root/build/clean-systems") logs=$roots/$suite-logs-$(basename "$0")
    mkdir -p "$logs"
    local free
    free=$(($(df --output=avail -k "$roots" | tail -n 1) / 1048576))
    [ "$free" -ge "$2" ] || fail "it needs $2 GB free in $roots; it has $free GB"
    at_exit name_what_failed
}

# need_release: sets name, debian_version and dist, HEAD's release folder.
need_release() {
    [ -z "${dist:-}" ] || return 0
    name=$(release_name)
    debian_version=$(debian_version) debian_version=$name-${debian_version##*-}
    dist=$(realpath -m "$project_root/build/dist/$name")
    [ -f "$dist/quillmere_$debian_version.dsc" ] &&
        cmp -s "$("$project_root/scripts/upstream-tarball" "$logs")" "$dist/quillmere-$name.tar.gz" ||
        fail "no release of the committed HEAD in $dist: run scripts/release first"
}

# follow ROOT FOLDER GUIDE BLOCK...: the guide's blocks, run by the reader in FOLDER.
follow() {
    local root=$1 folder=$2 guide=$3 block
    shift 3
    for block in "$@"; do
        logged "$logs/$system-$block.log" "$project_root/scripts/guide" run --root "$root" --user reader --in "$folder" "$guide" "$block"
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

# passed MESSAGE: the system proved its part, and goes, its times said.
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

# clone_in FOLDER [OWNER]: git, and a clone of HEAD in FOLDER of the system.
clone_in() {
    inside "$root" "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends git >/dev/null"
    git clone --quiet --no-local "$project_root" "$root$1"
    [ -z "${2:-}" ] || inside "$root" "chown -R $2:$2 $1"
}

# name_what_failed: the system a failure left behind, if any.
name_what_failed() {
    [ -z "${root:-}" ] || [ ! -d "$root" ] || echo "FAILED: $suite, $system: kept in $root, logs in $logs" >&2
}
