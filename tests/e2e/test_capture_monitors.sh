#!/usr/bin/env bash
# Two monitors side by side, the primary on the left: a capture window covers each monitor and the snapshot on the
# clipboard is the desktop as it was, pixel for pixel, apart from the hidden main window.
set -euo pipefail
program=$1
source "$(dirname "$0")/xvfb.sh"
XVFB_SCREEN=1440x600x24 start_xvfb
unset QT_QPA_PLATFORM
fail() { echo "$1"; kill "$pid" 2>/dev/null; exit 1; }
work=$(mktemp -d)
trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null; rm -rf "$work"' EXIT

"$program" &
pid=$!
main=$(wait_window "Пигмик ver. 5.1") || fail "main window never appeared"
# Set while the program is connected (the server resets when its last client leaves); the
# program learns of the monitors as they come.
xrandr --setmonitor left 800/200x600/150+0+0 screen
xrandr --setmonitor right 640/160x480/120+800+0 none
# A pattern of period 7 across the desktop: a monitor put in the wrong place shows it shifted.
printf '#define s_width 7\n#define s_height 5\nstatic char s_bits[] = {\n  0x13, 0x05, 0x22, 0x41, 0x08, };\n' >"$work/s.xbm"
xsetroot -bitmap "$work/s.xbm" -fg '#FF0000' -bg '#0000FF'
sleep 0.5
read -r x y < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
import -window root "$work/before.png"

xdotool mousemove $((x + 217)) $((y + 211)) click 1
capture=$(wait_window "Захват цвета с экрана") || fail "capture window never appeared"
shown=$(for id in $(xdotool search --onlyvisible --name "^Захват цвета с экрана\$"); do
    xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}'; done | sort | tr '\n' ' ')
[ "$shown" = "640x480+800+0 800x600+0+0 " ] || fail "capture windows are $shown, not one on each monitor"
xclip -selection clipboard -t image/png -o >"$work/clip.png"
for f in before clip; do
    # The main window, and the corner below the right monitor that no monitor shows.
    convert "$work/$f.png" -fill black -draw "rectangle $x,$y $((x + 363)),$((y + 229))" \
        -draw "rectangle 800,480 1439,599" "$work/masked-$f.png"
done
differing=$(compare -metric AE "$work/masked-before.png" "$work/masked-clip.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "snapshot differs from the desktop in $differing pixels"
xdotool key Escape
wait_window "Пигмик ver. 5.1" >/dev/null || fail "Escape did not bring the main window back"
kill $pid
wait $pid 2>/dev/null || true
echo "ok"
