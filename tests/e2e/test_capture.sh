#!/usr/bin/env bash
# The real program: "Захват" photographs the screen into a full-screen capture window and onto
# the clipboard, a press picks the colour under it (the preview window takes it as background),
# and "Помощь" opens the About window; closing the main window closes them all.
set -euo pipefail
program=$1
xclose=$2
source "$(dirname "$0")/xvfb.sh"
start_xvfb
unset QT_QPA_PLATFORM
fail() { echo "$1"; kill "$pid" 2>/dev/null; exit 1; }

"$program" &
pid=$!
main=$(wait_window "Пигмик ver. 5.1") || fail "main window never appeared"
# Painted while the program is connected: the server resets when its last client leaves.
xsetroot -solid '#2A6F4C'
read -r x y < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')

# "Захват" lies at 177, 200 in the window, 80 x 22.
xdotool mousemove $((x + 217)) $((y + 211)) click 1
capture=$(wait_window "Захват цвета с экрана") || fail "capture window never appeared"
xwininfo -id "$capture" | grep -q -- "-geometry 1280x1024+0+0" || fail "capture window does not cover the screen"
xdotool search --onlyvisible --name "^Пигмик ver. 5.1\$" >/dev/null && fail "main window still shown"
xclip -selection clipboard -t TARGETS -o | grep -qx "image/png" || fail "no image on the clipboard"

xdotool mousemove 1100 900 click 3
for _ in $(seq 1 200); do
    xdotool search --onlyvisible --name "^Захват цвета с экрана\$" >/dev/null || break
    sleep 0.025
done
xdotool search --onlyvisible --name "^Захват цвета с экрана\$" >/dev/null && fail "capture window still shown"
main=$(wait_window "Пигмик ver. 5.1") || fail "main window did not come back"
read -r x2 y2 < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
[ "$x2,$y2" = "$x,$y" ] || fail "main window moved from $x,$y to $x2,$y2"
sleep 0.2
# The preview window (at 67, 67) now has the picked colour as its background.
colour=$(import -window root -crop 1x1+80+125 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')
[ "$colour" = "#2A6F4C" ] || fail "preview shows $colour"

# "Помощь" lies at 91, 200, 80 x 22.
xdotool mousemove $((x + 131)) $((y + 211)) click 1
about=$(wait_window "Пётр Семёнович Кисточкин") || fail "About window never appeared"
xwininfo -id "$about" | grep -q -- "-geometry 456x306" || fail "About window has the wrong size"

"$xclose" "$main"
wait_exit $pid
kill -0 $pid 2>/dev/null && fail "program still running after close"
wait $pid
echo "exit status $?"
