#!/usr/bin/env bash
# The real preview window under X: it opens at 67, 67 with 408 × 70 pixels, follows a drag of the
# sample with each mouse button (the press keeps the mouse although the window moves under it),
# resizes by its grip down to 11 × 11 pixels, and takes typing into the sample.
set -euo pipefail
program=$1
xclose=$2
source "$(dirname "$0")/xvfb.sh"
start_xvfb
unset QT_QPA_PLATFORM

"$program" &
pid=$!
fail() { echo "$1"; kill $pid 2>/dev/null; exit 1; }
main=$(wait_window "Пигмик ver. 5.1") || fail "main window never appeared"
id=$(wait_window "Образец текста") || fail "preview window missing"

# Prints "x y width height" of the preview.
geometry() {
    xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
# Waits until the preview has the given geometry.
expect() {
    local got
    for _ in $(seq 1 100); do
        got=$(geometry)
        [ "$got" = "$1" ] && return 0
        sleep 0.02
    done
    fail "$2: expected $1, got $got"
}
# Presses a button at (x, y), moves in steps to (x2, y2) and releases there.
drag() {
    local button=$1 x=$2 y=$3 x2=$4 y2=$5
    xdotool mousemove "$x" "$y" mousedown "$button"
    sleep 0.05
    xdotool mousemove $(((x + x2) / 2)) $(((y + y2) / 2))
    sleep 0.05
    xdotool mousemove "$x2" "$y2"
    sleep 0.05
    xdotool mouseup "$button"
}

expect "67 67 408 70" "design-time place"

# Pressed 100, 30 pixels inside the window (101, 30 inside the sample), moved by (50, 20): the
# window lands one pixel left of keeping the pressed point under the cursor.
drag 1 167 97 217 117
expect "116 87 408 70" "left-button move"
drag 3 216 117 316 217
expect "215 187 408 70" "right-button move"
drag 2 315 217 265 197
expect "164 167 408 70" "middle-button move"

# Typing reaches the sample.
xdotool mousemove 200 190 click 1
sleep 0.2
before=$(mktemp --suffix=.png)
after=$(mktemp --suffix=.png)
import -window "$id" "$before"
xdotool type --delay 20 "WWWWWWWWWWWW"
sleep 0.2
import -window "$id" "$after"
changed=$(compare -metric AE "$before" "$after" null: 2>&1 || true)
rm -f "$before" "$after"
[ "${changed%%.*}" -gt 100 ] || fail "typing did not reach the sample ($changed pixels changed)"

# The grip lies at 397, 58 inside the window; pressed 3, 4 pixels inside it.
gx=$((164 + 397 + 3))
gy=$((167 + 58 + 4))
drag 1 $gx $gy $((gx + 100)) $((gy + 50))
expect "164 167 508 119" "resize by the grip"
# Past the window's top-left corner the window stops at 165 × 165 twips.
gx=$((164 + 497 + 3))
gy=$((167 + 108 + 4))
drag 3 $gx $gy 20 20
expect "164 167 11 11" "smallest size"

"$xclose" "$main"
wait_exit $pid
kill -0 $pid 2>/dev/null && fail "program still running after close"
wait $pid
