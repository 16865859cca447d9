#!/usr/bin/env bash
# The real program maps its main window with the designed client area and ends with status 0
# when that window is closed.
set -euo pipefail
program=$1
xclose=$2
source "$(dirname "$0")/xvfb.sh"
start_xvfb
unset QT_QPA_PLATFORM

"$program" &
pid=$!
id=$(wait_window "Пигмик ver. 5.1") || { echo "main window never appeared"; kill $pid; exit 1; }
geometry=$(xwininfo -id "$id")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
[ "$width" = 364 ] && [ "$height" = 230 ] || { echo "client area ${width}x${height}"; kill $pid; exit 1; }
wait_window "Образец текста" >/dev/null || { echo "preview window missing"; kill $pid; exit 1; }

"$xclose" "$id"
wait_exit $pid
if kill -0 $pid 2>/dev/null; then echo "program still running after close"; kill $pid; exit 1; fi
wait $pid
echo "exit status $?"
