#!/usr/bin/env bash
# Screen capture at three screen sizes: latency from the click on "Захват" to the capture window
# drawn, peak memory, memory after the pick, how long a pick made at once takes to be answered,
# and (second row of each size) the same while a clipboard manager asks for the snapshot as PNG
# the moment the program takes the clipboard. The root window is noise, the worst case for PNG.
# Each size runs on an Xvfb of its own; medians of RUNS runs.
# Usage: scripts/bench-capture.sh [RUNS] (default 5). Needs build-bench/ (scripts/bench.sh);
# PIGMIK=path/to/pigmik measures another build of the program (an older one, to compare).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
build=${BUILD_DIR:-build-bench}
probe=$build/bench/capture_probe
program=${PIGMIK:-$build/pigmik}
for c in "$probe" "$program"; do
    [ -x "$c" ] || { echo "missing $c" >&2; exit 1; }
done
source tests/e2e/xvfb.sh
unset QT_QPA_PLATFORM
export NO_AT_BRIDGE=1

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

printf '%-10s %-8s %11s %9s %9s %8s %8s %7s\n' screen manager "latency ms" "peak MB" "after MB" \
    "pick ms" "PNG ms" "PNG MB"
for size in 1280x1024 3840x2160 7680x4320; do
    (
        XVFB_SCREEN=${size}x24 start_xvfb
        for mode in "" --png; do
            columns=("" "" "" "" "" "")
            for ((i = 0; i < runs; i++)); do
                read -r -a figures < <("$probe" $mode "$program" 2>/dev/null)
                for c in 0 1 2 3 4 5; do columns[c]+="${figures[c]} "; done
            done
            printf '%-10s %-8s' "$size" "$([ -n "$mode" ] && echo PNG || echo none)"
            for c in 0 1 2 3 4 5; do
                printf ' %9.1f' "$(tr ' ' '\n' <<<"${columns[c]}" | grep . | median)"
            done
            printf '\n'
        done
    )
done
printf 'medians of %d runs; latency includes the 500 ms hide timer\n' "$runs"
