# shellcheck shell=bash
# Sourced by the proofs that change the machine they run on (scripts/prove-*,
# scripts/windows-build, scripts/screenshot): what only they do, each said
# once, over the steps' own library (packages.sh, common.sh): root, fresh
# systems, mounts undone at exit, logged commands, a virtual display, the
# check preset's tools, and a virtual machine driven as a person would.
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

# The fresh systems' downloads: the debootstrap tarballs, and one apt archive
# folder a release, which every system of that release shares (one at a
# time: apt locks it), so that a run downloads each package once.
system_cache=${XDG_CACHE_HOME:-$HOME/.cache}/quillmere

# fresh_system RELEASE FOLDER: a new minimal Debian RELEASE (debootstrap's
# minbase) in FOLDER, mounted for chroot (proc, sys, dev, a tmpfs /tmp, the
# release's shared apt archive) and unmounted when the step ends, with what
# Debian's installer leaves in place: the release's sources with its updates
# and security updates, and this machine's name servers and certificate
# authorities (ca-certificates takes them in when the system installs it).
fresh_system() {
    local release=$1 root=$2 tarball=$system_cache/debian-$1-minbase.tgz archive=$system_cache/apt-$1
    mkdir -p "$system_cache" "$archive/partial"
    unmount_under "$root"
    rm -rf --one-file-system "$root" "$root.tmp"
    [ -f "$tarball" ] || logged "$root.debootstrap.log" debootstrap --variant=minbase --make-tarball="$tarball" "$release" "$root.tmp"
    rm -rf --one-file-system "$root.tmp" "$root.debootstrap.log"
    debootstrap --variant=minbase --unpack-tarball="$tarball" "$release" "$root" >/dev/null
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    printf 'deb http://deb.debian.org/debian %s main\n' "$release" "$release-updates" >"$root/etc/apt/sources.list"
    printf 'deb http://deb.debian.org/debian-security %s-security main\n' "$release" >>"$root/etc/apt/sources.list"
    if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
        mkdir -p "$root/usr/local/share/ca-certificates"
        cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    fi
    at_exit "unmount_under $(printf %q "$root")"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs tmpfs "$root/tmp"
    mount --bind "$archive" "$root/var/cache/apt/archives"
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

# A virtual machine under qemu, driven as a person would: through qemu's
# monitor (QMP: screendump to see the screen, send-key to type) and a serial
# console where root is logged in for the proof alone. The caller sets
# machine (qemu's command and board), vm (the folder of its sockets, logs
# and captures) and the kernel, initrd and console to boot.

# qmp COMMAND-JSON: one command to qemu's monitor.
# shellcheck disable=SC2154  # vm is the caller's
qmp() {
    printf '{"execute":"qmp_capabilities"}\n%s\n' "$1" | socat -t 1 - "UNIX-CONNECT:$vm/qmp.sock" >/dev/null
}

# keys KEY...: pressed together, then released (qemu's key names).
keys() {
    local key list=""
    for key in "$@"; do list+="${list:+,}{\"type\":\"qcode\",\"data\":\"$key\"}"; done
    qmp "{\"execute\":\"send-key\",\"arguments\":{\"keys\":[$list]}}"
    sleep 0.3
}

# type_line TEXT: typed a key at a time, then Enter.
type_line() {
    local i
    for ((i = 0; i < ${#1}; i++)); do keys "${1:i:1}"; done
    keys ret
}

# serial_text: the serial console so far, without its terminal controls.
serial_text() {
    [ ! -f "$serial_log" ] || sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g; s/\r//g' "$serial_log"
}

# on_machine COMMAND: its output, run by root on the serial console (between
# two marks, since the terminal echoes and wraps the command line itself).
on_machine() {
    local mark="mark-$RANDOM$RANDOM"
    printf 'echo %s-in; %s; echo; echo %s-out\n' "$mark" "$1" "$mark" |
        socat -t 1 - "UNIX-CONNECT:$vm/serial.sock" >/dev/null
    for _ in $(seq 100); do serial_text | grep -qx "$mark-out" && break; sleep 0.2; done
    serial_text | awk -v mark="$mark" '$0 == mark "-out" { exit } inside { print } $0 == mark "-in" { inside = 1 }'
}

# power_on IMAGE NAME: boots the machine from IMAGE and waits for the serial
# console's login; stopped when the step ends, if it still runs. It sets
# powered_on, the time it was.
# shellcheck disable=SC2154,SC2034  # the machine's settings are the caller's, powered_on for the caller
power_on() {
    serial_log=$vm/$2-serial.log
    rm -f "$vm/qmp.sock" "$vm/serial.sock"
    "${machine[@]}" -m 1536 -smp 2 -kernel "$kernel" -initrd "$initrd" \
        -append "root=/dev/vda rw console=$console" -drive "file=$1,if=virtio,format=raw" \
        -device virtio-keyboard-pci -display none \
        -chardev "socket,id=serial,path=$vm/serial.sock,server=on,wait=off,logfile=$serial_log" -serial chardev:serial \
        -qmp "unix:$vm/qmp.sock,server=on,wait=off" >"$vm/$2-qemu.log" 2>&1 &
    qemu_pid=$!
    at_exit "kill $qemu_pid 2>/dev/null"
    powered_on=$SECONDS
    wait_for_login 0 180
}

# power_off: the machine quits, and is waited for.
power_off() {
    qmp '{"execute":"quit"}'
    wait "$qemu_pid" || true
}

# logins: how often root has been logged in on the serial console.
logins() {
    serial_text | grep -c 'login: root (automatic login)' || true
}

# wait_for_login BEFORE SECONDS: root logged in on the serial console once
# more than BEFORE times, as a boot under way does.
wait_for_login() {
    for _ in $(seq "$2"); do
        [ "$(logins)" -gt "$1" ] && serial_text | tail -n 1 | grep -q 'root@' && return 0
        sleep 1
    done
    fail "no login on the serial console after $2 s (see $serial_log)"
}

# capture NAME: the emulated screen now, in $vm/NAME.ppm; sets width and height.
# shellcheck disable=SC2034  # width and height are for the caller
capture() {
    rm -f "$vm/$1.ppm"
    qmp "{\"execute\":\"screendump\",\"arguments\":{\"filename\":\"$vm/$1.ppm\"}}"
    [ -s "$vm/$1.ppm" ] || fail "no screendump"
    read -r width height < <(sed -n 2p "$vm/$1.ppm")
}
