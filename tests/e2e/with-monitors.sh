#!/usr/bin/env bash
# Runs a QtTest program on the xcb platform under an Xvfb of its own, split into monitors:
# with-monitors.sh SCREEN "MONITOR[,MONITOR]" PROGRAM [ARGS], each MONITOR as xrandr's
# --setmonitor takes it (W/mmWxH/mmH+X+Y). SCREEN_FACTORS="2,1" gives each monitor its scale.
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
XVFB_SCREEN=$1 start_xvfb
IFS=',' read -r -a monitors <<<"$2"
shift 2
# The server keeps its monitors between clients (it runs with -noreset).
output=screen
for i in "${!monitors[@]}"; do
    xrandr --setmonitor "m$i" "${monitors[$i]}" "$output" >/dev/null
    output=none
done
[ -n "${SCREEN_FACTORS:-}" ] && export QT_SCREEN_SCALE_FACTORS="${SCREEN_FACTORS//,/;}"
export QT_QPA_PLATFORM=xcb
"$@"
