#!/usr/bin/env bash
# The desktop changes while the program runs (a monitor plugged in, then unplugged): each capture
# window covers the desktop as it is at that capture, not as it was at the first one.
set -euo pipefail
program=$1
source "$(dirname "$0")/xvfb.sh"
start_xvfb
unset QT_QPA_PLATFORM
fail() { echo "$1"; kill "$pid" 2>/dev/null; exit 1; }

"$program" &
pid=$!
main=$(wait_window "Пигмик ver. 5.1") || fail "main window never appeared"
xsetroot -solid '#2A6F4C'

# One capture on a desktop of the given monitors; the capture window must cover WxH+0+0.
capture() {
    local expected=$1 capture x y
    sleep 0.5  # the program learns of the monitors as they come
    main=$(wait_window "Пигмик ver. 5.1") || fail "main window not shown"
    read -r x y < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
    xdotool mousemove $((x + 217)) $((y + 211)) click 1
    capture=$(wait_window "Захват цвета с экрана") || fail "capture window never appeared"
    xwininfo -id "$capture" | grep -q -- "-geometry $expected+0+0" ||
        fail "capture window is $(xwininfo -id "$capture" | awk '/-geometry/ {print $2}'), not $expected"
    xdotool key Escape
    for _ in $(seq 1 200); do
        xdotool search --onlyvisible --name "^Захват цвета с экрана\$" >/dev/null || return 0
        sleep 0.025
    done
    fail "Escape did not end the capture"
}

xrandr --setmonitor small 800/200x600/150+0+0 screen
capture 800x600
xrandr --setmonitor right 480/120x424/106+800+0 none
capture 1280x600
xrandr --delmonitor right
capture 800x600
kill $pid
wait $pid 2>/dev/null || true
echo "ok"
