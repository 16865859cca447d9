#!/usr/bin/env bash
# Start-up time and peak memory of Пигмик against the colour pickers a user would pick instead
# (gcolor3, gpick) and a bare Qt 6 window, under an Xvfb of its own, runs interleaved.
#
# bench/startup_probe launches each program and watches the display: "mapped" is the moment
# every window the program opens at start is mapped and viewable (ours: the main window and the
# preview; the others: one window), "up" the moment each of them has also been drawn, which is
# when the user sees it. Peak RSS is VmHWM at "up". The ratios use "up".
# Usage: scripts/bench-startup.sh [RUNS] (default 15). Needs a build with -DPIGMIK_BENCH=ON in
# build-bench/ (scripts/bench.sh makes one).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
build=${BUILD_DIR:-build-bench}
source tests/e2e/xvfb.sh
start_xvfb
# A desktop session has a session bus, and every program here looks for one at start (without
# one each tries to launch one): give them a bus of their own.
bus_pid=
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-daemon >/dev/null; then
    read -r DBUS_SESSION_BUS_ADDRESS bus_pid < <(dbus-daemon --session --fork --print-address=1 \
        --print-pid=1 2>/dev/null | paste -sd ' ')
    export DBUS_SESSION_BUS_ADDRESS
fi
# The server resets whenever its last client leaves, and takes no connection while it does; one
# client staying for the whole run keeps the next program from finding it resetting.
xprop -root -spy >/dev/null 2>&1 &
holder=$!
trap 'kill $holder $XVFB_PID $bus_pid 2>/dev/null; wait $XVFB_PID 2>/dev/null' EXIT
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
probe=$build/bench/startup_probe
for c in "$probe" "${command[@]}"; do
    command -v "$c" >/dev/null || { echo "missing $c" >&2; exit 1; }
done

# One run: prints "mapped-ms up-ms peak-kB".
measure() { "$probe" "${windows[$1]}" ${command[$1]} 2> >(grep '^startup_probe' >&2); }

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

declare -A mapped up mems
for n in "${names[@]}"; do measure "$n" >/dev/null; done  # warm the file cache, first-run files
for ((i = 0; i < runs; i++)); do
    for n in "${names[@]}"; do
        read -r m u kb < <(measure "$n")
        mapped[$n]+="$m "
        up[$n]+="$u "
        mems[$n]+="$kb "
    done
done

printf '%-8s %10s %10s %12s\n' program "mapped ms" "up ms" "peak RSS MB"
declare -A tm tu mem
for n in "${names[@]}"; do
    tm[$n]=$(tr ' ' '\n' <<<"${mapped[$n]}" | grep . | median)
    tu[$n]=$(tr ' ' '\n' <<<"${up[$n]}" | grep . | median)
    mem[$n]=$(tr ' ' '\n' <<<"${mems[$n]}" | grep . | median)
    printf '%-8s %10.1f %10.1f %12.1f\n' "$n" "${tm[$n]}" "${tu[$n]}" "$(echo "${mem[$n]} / 1024" | bc -l)"
done
fastest=$(printf '%s\n' "${tu[gcolor3]}" "${tu[gpick]}" | sort -n | head -n 1)
smallest=$(printf '%s\n' "${mem[gcolor3]}" "${mem[gpick]}" | sort -n | head -n 1)
printf 'start-up ratio to the fastest peer: %.2f (target <= 0.45)\n' "$(echo "${tu[pigmik]} / $fastest" | bc -l)"
printf 'peak RSS ratio to the smallest peer: %.2f (target <= 0.80)\n' "$(echo "${mem[pigmik]} / $smallest" | bc -l)"
printf 'medians of %d interleaved runs\n' "$runs"
