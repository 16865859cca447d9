#!/usr/bin/env bash
# A program killed at any moment of a capture (an out-of-memory kill is likeliest while a large
# snapshot's memory is taken) leaves no shared-memory segment behind once the X server has seen
# it go.
set -euo pipefail
program=$1
source "$(dirname "$0")/xvfb.sh"
XVFB_SCREEN=7680x4320x24 start_xvfb
unset QT_QPA_PLATFORM
pid=""
trap 'kill -9 $pid 2>/dev/null || true; kill $XVFB_PID 2>/dev/null || true; wait 2>/dev/null || true' EXIT

# The segments a process made that are still there (ipcs: key shmid owner perms bytes nattch
# status, then with -p: shmid owner cpid lpid).
segments_of() { ipcs -m -p | awk -v pid="$1" '$3 == pid {print $1}'; }

for delay in 0 0.01 0.02 0.03 0.04 0.06 0.08 0.1 0.13 0.16 0.2 0.3 0.5 0.55 0.6; do
    "$program" &
    pid=$!
    main=$(wait_window "Пигмик ver. 5.1") || { echo "main window never appeared"; exit 1; }
    read -r x y < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
    xdotool mousemove $((x + 217)) $((y + 211)) click 1
    sleep "$delay"
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    left=""
    for _ in $(seq 1 100); do
        left=$(segments_of "$pid")
        [ -z "$left" ] && break
        sleep 0.05
    done
    [ -z "$left" ] || { echo "killed $delay s into a capture, segments left: $left"; ipcs -m; exit 1; }
done
echo "ok"
