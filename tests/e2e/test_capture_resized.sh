#!/usr/bin/env bash
# The desktop changes while the program runs (a monitor plugged in, then unplugged): each capture
# window covers its monitor as the desktop is at that capture, not as it was at the first one.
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

# The geometries of the visible capture windows, one line, in order.
capture_windows() {
    local id
    for id in $(xdotool search --onlyvisible --name "^Захват цвета с экрана\$" 2>/dev/null); do
        xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}'
    done | sort | tr '\n' ' '
}

# One capture on a desktop of the given monitors; a capture window must cover each, as given.
capture() {
    local expected=$1 capture x y shown
    sleep 0.5  # the program learns of the monitors as they come
    main=$(wait_window "Пигмик ver. 5.1") || fail "main window not shown"
    read -r x y < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
    xdotool mousemove $((x + 217)) $((y + 211)) click 1
    capture=$(wait_window "Захват цвета с экрана") || fail "capture window never appeared"
    for _ in $(seq 1 100); do
        shown=$(capture_windows)
        [ "$shown" = "$expected " ] && break
        sleep 0.05
    done
    [ "$shown" = "$expected " ] || fail "capture windows are $shown, not $expected"
    xdotool key Escape
    for _ in $(seq 1 200); do
        xdotool search --onlyvisible --name "^Захват цвета с экрана\$" >/dev/null || return 0
        sleep 0.025
    done
    fail "Escape did not end the capture"
}

xrandr --setmonitor small 800/200x600/150+0+0 screen
capture 800x600+0+0
xrandr --setmonitor right 480/120x424/106+800+0 none
capture "480x424+800+0 800x600+0+0"
xrandr --delmonitor right
capture 800x600+0+0
kill $pid
wait $pid 2>/dev/null || true
echo "ok"
