#!/usr/bin/env bash
# frame_pacing.sh BUILD_DIR [SECONDS] [ROUNDS] [SCREEN]
# Runs the drawing and the empty GLUT loop full screen on a virtual display of
# SCREEN pixels (1920x1080 unless given), SECONDS each in all, interleaved over
# ROUNDS rounds, with every buffer swap timestamped; prints frame rate, frame
# period, CPU per frame and peak memory for both, once start-up is over.
set -euo pipefail
build=$(realpath "$1") seconds=${2:-20} rounds=${3:-4} screen=${4:-1920x1080}
work=$(mktemp -d)
exec {displayfd}< <(exec "$(dirname "$0")/../harness/virtual-screen" "$screen")
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
read -r -t 10 -u "$displayfd" number
export DISPLAY=":$number"
ticks=$(getconf CLK_TCK)

cpu_ms() { awk -v t="$ticks" '{ print ($14 + $15) * 1000 / t }' "/proc/$1/stat"; }

# run NAME BINARY ROUND: one timed stretch; appends "cpu_ms peak_kib frames" to
# NAME.usage, the CPU time and the swaps after the first second, when start-up
# is over (the swap clock and /proc/uptime both count from boot).
run() {
    local name=$1 binary=$2 round=$3 pid cpu since
    SWAP_CLOCK_LOG="$work/$name.$round" LD_PRELOAD="$build/harness/libswap_clock.so" "$binary" &
    pid=$!
    sleep 1
    cpu=$(cpu_ms "$pid") since=$(awk '{ printf "%d", $1 * 1e9 }' /proc/uptime)
    sleep "$(awk -v s="$seconds" -v r="$rounds" 'BEGIN { print s / r - 1 }')"
    echo "$(($(cpu_ms "$pid") - cpu)) $(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")" \
        "$(awk -v since="$since" '$1 > since' "$work/$name.$round" | wc -l)" >>"$work/$name.usage"
    xdotool key q
    wait "$pid"
}

for round in $(seq "$rounds"); do
    run quillmere "$build/shell/quillmere" "$round"
    run empty_loop "$build/bench/empty_loop" "$round"
done

# Periods in ms between consecutive swaps, the first second of each stretch left out.
periods() {
    for log in "$work/$1".[0-9]*; do
        awk 'NR == 1 { start = $1 } $1 - start > 1e9 && last { printf "%.3f\n", ($1 - last) / 1e6 } { last = $1 }' "$log"
    done | sort -n
}

printf '%-11s %7s %8s %7s %7s %9s %9s\n' program fps median p95 max cpu/frame "peak RSS"
for name in quillmere empty_loop; do
    periods "$name" >"$work/$name.periods"
    read -r cpu peak frames < <(awk '{ cpu += $1; if ($2 > peak) peak = $2; frames += $3 } END { print cpu, peak, frames }' "$work/$name.usage")
    awk -v cpu="$cpu" -v peak="$peak" -v frames="$frames" -v name="$name" '
        { p[NR] = $1; sum += $1 }
        END {
            printf "%-11s %7.1f %6.2fms %5.2fms %5.2fms %7.2fms %6.1fMiB\n", name, 1000 * NR / sum,
                p[int((NR + 1) / 2)], p[int(NR * 0.95 + 0.5)], p[NR], cpu / frames, peak / 1024
        }' "$work/$name.periods"
done
