# shellcheck shell=bash
# Sourced by the board's steps, over containers.sh: a board under qemu, seen
# and typed on through its monitor, and a serial console logged in as root.
# The caller sets vm (its folder), kernel, initrd and picture_check.
. "$(dirname "${BASH_SOURCE[0]}")/containers.sh"

# board_of [MACHINE [SUITE]]: sets arch and suite, amd64 and bookworm unless given.
# shellcheck disable=SC2034  # arch and suite are for the caller
board_of() {
    arch=${1:-amd64} suite=${2:-bookworm}
    [ $# -le 2 ] && one_of "$arch" "${board_machines[@]}" && one_of "$suite" "${debian_suites[@]}" ||
        wrong_usage "give a machine (${board_machines[*]}; amd64 when not given), then a suite (${debian_suites[*]}; bookworm when not given)"
}

# machine_for ARCH PACKAGE...: sets machine and console for a mini PC
# (amd64) or a 64-bit ARM board (arm64, emulated), installing what runs it
# and PACKAGE...; for arm64, binfmt_misc too, as mmdebstrap needs.
# shellcheck disable=SC2034  # machine and console are for power_on
machine_for() {
    local emulator=qemu-system-x86
    if [ "$1" = amd64 ]; then
        # One processor: a second would only take a core from the other proofs.
        machine=(qemu-system-x86_64 -M q35 -smp 1 -device virtio-vga) console=ttyS0
    else
        machine=(qemu-system-aarch64 -M virt -cpu 'max,pauth-impdef=on' -smp 2 -device virtio-gpu-pci) console=ttyAMA0
        emulator="qemu-system-arm qemu-user-static binfmt-support arch-test"
    fi
    # shellcheck disable=SC2086  # the emulator's packages
    need_packages "${test_packages[@]}" socat $emulator "${@:2}"
    [ "$1" = arm64 ] || return 0
    [ -e /proc/sys/fs/binfmt_misc/status ] || mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
    update-binfmts --enable qemu-aarch64 2>/dev/null || true
    [ -f /proc/sys/fs/binfmt_misc/qemu-aarch64 ] || fail "no binfmt_misc entry for arm64 programs"
}

# qmp COMMAND-JSON: one command to qemu's monitor (Debian 12 has no QMP client).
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

# serial_text: the serial console so far, less its terminal controls.
serial_text() {
    [ ! -f "$serial_log" ] || sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g; s/\r//g' "$serial_log"
}

# on_machine COMMAND: its output, run by root on the serial console (between
# two marks: the terminal echoes the command line); status 1 after 20 s.
on_machine() {
    local mark="mark-$RANDOM$RANDOM" text
    printf 'echo %s-in; %s; echo; echo %s-out\n' "$mark" "$1" "$mark" |
        socat -t 1 - "UNIX-CONNECT:$vm/serial.sock" >/dev/null
    for _ in $(seq 100); do
        text=$(serial_text)
        grep -qx "$mark-out" <<<"$text" &&
            { awk -v mark="$mark" '$0 == mark "-out" { exit } inside { print } $0 == mark "-in" { inside = 1 }' <<<"$text"; return; }
        sleep 0.2
    done
    echo "no end on the serial console after 20 s of: $1" >&2
    return 1
}

# within SECONDS COMMAND...: the command each second until it succeeds.
within() {
    local tries=$1
    shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 1; done
    return 1
}

# console_text N: what console N shows; console_shows N TEXT: whether TEXT.
console_text() { on_machine "tr -s ' ' </dev/vcs$1"; }
console_shows() { grep -qF "$2" <<<"$(console_text "$1")"; }

# power_on IMAGE NAME: boots IMAGE, sets powered_on, and waits for the
# serial console's login; the machine stops with the step. A kernel panic
# on the way is logged, and it boots again.
power_on() {
    start_machine "$1" "$2"
    within 360 up_or_panicked || fail "no login on the serial console after 360 s (see $serial_log)"
    if panicked; then
        echo "the kernel panicked before any login (see $vm/$2-panic-serial.log); powered on once more"
        kill "$qemu_pid" && wait "$qemu_pid" || true
        mv "$serial_log" "$vm/$2-panic-serial.log"
        start_machine "$1" "$2"
    fi
    wait_for_login 0 360
}
# shellcheck disable=SC2154,SC2034  # the machine's settings are the caller's, powered_on for the caller
start_machine() {
    serial_log=$vm/$2-serial.log
    rm -f "$vm/qmp.sock" "$vm/serial.sock" "$serial_log"
    "${machine[@]}" -m 1536 -kernel "$kernel" -initrd "$initrd" \
        -append "root=/dev/vda rw console=$console" -drive "file=$1,if=virtio,format=raw" \
        -device virtio-keyboard-pci -display none \
        -chardev "socket,id=serial,path=$vm/serial.sock,server=on,wait=off,logfile=$serial_log" -serial chardev:serial \
        -qmp "unix:$vm/qmp.sock,server=on,wait=off" >"$vm/$2-qemu.log" 2>&1 &
    qemu_pid=$!
    at_exit "kill $qemu_pid 2>/dev/null"
    powered_on=$SECONDS
}
panicked() { grep -q 'Kernel panic' <<<"$(serial_text)"; }
up_or_panicked() { logged_in_since 0 || panicked; }

# power_off: the machine quits; waited for.
power_off() {
    qmp '{"execute":"quit"}'
    wait "$qemu_pid" || true
}

# logins: root's logins so far on the serial console.
logins() {
    serial_text | grep -c 'login: root (automatic login)' || true
}

# wait_for_login BEFORE SECONDS: root logged in more than BEFORE times, its
# prompt shown since; then the kernel quietened, to keep its messages out
# of a command's output.
wait_for_login() {
    within "$2" logged_in_since "$1" || fail "no login on the serial console after $2 s (see $serial_log)"
    on_machine 'dmesg --console-level emerg' >/dev/null
}
logged_in_since() {
    [ "$(logins)" -gt "$1" ] || return 1
    local since
    since=$(serial_text | awk '/login: root \(automatic login\)/ { text = "" } { text = text $0 "\n" } END { printf "%s", text }')
    grep -q 'root@' <<<"$since"
}

# capture NAME: the screen in $vm/NAME.ppm, setting width and height;
# status 2 when the monitor gives no screendump.
# shellcheck disable=SC2034  # width and height are for the caller
capture() {
    rm -f "$vm/$1.ppm"
    qmp "{\"execute\":\"screendump\",\"arguments\":{\"filename\":\"$vm/$1.ppm\"}}"
    [ -s "$vm/$1.ppm" ] || { echo "no screendump of the screen from qemu's monitor (see $vm)" >&2; return 2; }
    read -r width height < <(sed -n 2p "$vm/$1.ppm"); wait $!
}

# drawing NAME: the step the picture check finds in a capture of the drawing
# alone, white at its corners (no black bars); status 1, saying why, when
# not, 2 when there is no screen.
# shellcheck disable=SC2154  # picture_check is the caller's
drawing() {
    capture "$1" || return 2
    tail -c $((width * height * 3)) "$vm/$1.ppm" >"$vm/$1.rgb"
    local corners
    corners=$(for offset in 0 $(((width - 1) * 3)) $(((height - 1) * width * 3)) $(((height * width - 1) * 3)); do
        od -An -tx1 -j "$offset" -N 3 "$vm/$1.rgb" | tr -d ' \n'; echo; done | sort -u)
    [ "$corners" = ffffff ] || { echo "corners of the screen not white in $1.ppm"; return 1; }
    "$picture_check" "$width" "$height" "$vm/$1.rgb" >"$vm/$1.check" 2>&1 ||
        { echo "$1.ppm: $(cat "$vm/$1.check")"; return 1; }
    sed -n 's/^step \([0-9]*\):.*/\1/p' "$vm/$1.check"
}

# wait_for_drawing NAME SECONDS: the step of the first capture that shows it.
wait_for_drawing() {
    local step status
    for _ in $(seq "$2"); do
        status=0
        step=$(drawing "$1") || status=$?
        [ "$status" -ne 0 ] || { echo "$step"; return 0; }
        [ "$status" -eq 1 ] || fail "no screen to look at: qemu's monitor gives no screendump"
        sleep 1
    done
    fail "no drawing on the screen after $2 s: $step (see $vm/$1.ppm); the first console reads:
$(console_text 1)
the kiosk's log ends, and the display devices are:
$(on_machine 'tail -n 15 /home/kiosk/kiosk.log; ls /dev/dri')"
}
