# shellcheck shell=bash
# Sourced by the steps that change the machine, over packages.sh.
. "$(dirname "${BASH_SOURCE[0]}")/packages.sh"

# at_exit COMMAND: the shell command run as the step ends, the last given first.
at_exit_commands=()
at_exit() {
    at_exit_commands=("$1" "${at_exit_commands[@]}")
    trap run_at_exit EXIT
}
run_at_exit() {
    local undo
    for undo in "${at_exit_commands[@]}"; do eval "$undo" || true; done
}

# unmount_under FOLDER: every mount below FOLDER (a killed run's too), deepest first.
unmount_under() {
    local point
    awk -v under="$1/" 'index($2, under) == 1 { print $2 }' /proc/mounts | sort -r |
        while read -r point; do umount -l "$point"; done
}

# varied FOLDER TIMEZONE LOCALE UMASK COMMAND...: the command in FOLDER,
# under that time zone, locale and umask; steady: a build's, whoever runs it.
# shellcheck disable=SC2034  # the steps' own
steady=(UTC C.UTF-8 022)
varied() (
    cd "$1" && umask "$4" && TZ=$2 LC_ALL=$3 "${@:5}"
)

# logged LOG COMMAND...: the command, its output in LOG, whose end a failure
# shows; appended to, as last_line's copy to /dev/stderr is.
logged() {
    local log=$1
    shift
    : >"$log"
    "$@" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; fail "$* (its log: $log)"; }
}

# mount_for_chroot ROOT: the machine's proc, sys and dev in ROOT.
mount_for_chroot() {
    mount -t proc proc "$1/proc" && mount --rbind /sys "$1/sys" && mount --rbind /dev "$1/dev"
}

# start_virtual_display WIDTHxHEIGHT: a virtual screen, DISPLAY, until the step ends.
start_virtual_display() {
    local number fd
    exec {fd}< <(exec "$project_root/harness/virtual-screen" "$1")
    at_exit "kill $! 2>/dev/null"
    read -r -t 10 -u "$fd" number || fail "the virtual screen did not start"
    export DISPLAY=":$number"
}

# check_tool TARGET: a tool of the check preset, built under a lock of
# build/check, which proofs side by side share; prints its path.
check_tool() {
    mkdir -p "$project_root/build/check"
    (
        flock 9
        cmake --preset check >/dev/null && cmake --build --preset check --target "$1" >/dev/null
    ) 9<"$project_root/build/check" && echo "$project_root/build/check/tests/$1"
}
