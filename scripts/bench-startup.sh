#!/usr/bin/env bash
# Start-up time and peak memory of Пигмик against the colour pickers a user would pick instead
# (gcolor3, gpick) and a bare Qt 6 window, under an Xvfb of its own, runs interleaved.
#
# Start-up is the time from launch until every window the program opens at start is mapped and
# viewable (ours: the main window and the preview; the others: one window). Peak RSS is VmHWM at
# that moment. Usage: scripts/bench-startup.sh [RUNS] (default 15). Needs a build with
# -DPIGMIK_BENCH=ON in build-bench/ (scripts/bench.sh makes one).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
build=${BUILD_DIR:-build-bench}
source tests/e2e/xvfb.sh
start_xvfb
unset QT_QPA_PLATFORM
export NO_AT_BRIDGE=1 GTK_A11Y=none

declare -A command=(
    [pigmik]="$build/pigmik"
    [bare-qt]="$build/bench/bare_qt_window"
    [gcolor3]="gcolor3"
    [gpick]="gpick"
)
declare -A windows=([pigmik]=2 [bare-qt]=1 [gcolor3]=1 [gpick]=1)
names=(pigmik bare-qt gcolor3 gpick)
for n in "${names[@]}"; do
    command -v "${command[$n]%% *}" >/dev/null || { echo "missing ${command[$n]}" >&2; exit 1; }
done

# One run: prints "milliseconds kilobytes".
measure() {
    local name=$1 start pid count now hwm
    start=$(date +%s%N)
    ${command[$name]} >/dev/null 2>&1 &
    pid=$!
    while :; do
        count=$( (xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true) | wc -l)
        [ "$count" -ge "${windows[$name]}" ] && break
        kill -0 "$pid" 2>/dev/null || { echo "$name exited early" >&2; return 1; }
        sleep 0.002
    done
    now=$(date +%s%N)
    hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(( (now - start) / 1000000 )) $hwm"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

declare -A times mems
for n in "${names[@]}"; do measure "$n" >/dev/null; done  # warm the file cache
for ((i = 0; i < runs; i++)); do
    for n in "${names[@]}"; do
        read -r ms kb < <(measure "$n")
        times[$n]+="$ms "
        mems[$n]+="$kb "
    done
done

printf '%-8s %12s %14s\n' program "start-up ms" "peak RSS MB"
declare -A t m
for n in "${names[@]}"; do
    t[$n]=$(tr ' ' '\n' <<<"${times[$n]}" | grep . | median)
    m[$n]=$(tr ' ' '\n' <<<"${mems[$n]}" | grep . | median)
    printf '%-8s %12s %14.1f\n' "$n" "${t[$n]}" "$(echo "${m[$n]} / 1024" | bc -l)"
done
fastest=$(printf '%s\n' "${t[gcolor3]}" "${t[gpick]}" | sort -n | head -n 1)
smallest=$(printf '%s\n' "${m[gcolor3]}" "${m[gpick]}" | sort -n | head -n 1)
printf 'start-up ratio to the fastest peer: %.2f (target <= 0.60)\n' "$(echo "${t[pigmik]} / $fastest" | bc -l)"
printf 'peak RSS ratio to the smallest peer: %.2f (target <= 0.80)\n' "$(echo "${m[pigmik]} / $smallest" | bc -l)"
