#!/usr/bin/env bash
# Under a real window manager (openbox) the main window, and About when it first opens, sit in the
# middle of the screen frame and title bar included; without a window manager the client area is
# centred and nothing moves afterwards.
set -euo pipefail
program=$1
source "$(dirname "$0")/xvfb.sh"
start_xvfb
unset QT_QPA_PLATFORM
pid=""
wm_pid=""
trap 'kill $pid $wm_pid 2>/dev/null || true; kill $XVFB_PID 2>/dev/null || true; wait 2>/dev/null || true' EXIT

read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
help_button=(131 211)

# The window's rectangle on the screen: left top width height, the frame's when it has one.
rect() {
    local info x y w h extents l=0 r=0 t=0 b=0
    info=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    w=$(awk '/Width:/ {print $2}' <<<"$info")
    h=$(awk '/Height:/ {print $2}' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9, ]*$' || true)
    [ -n "$extents" ] && IFS=', ' read -r l r t b <<<"$extents"
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

# Fails unless the window's rectangle is centred on the screen to the pixel.
expect_centred() {
    local what=$1 x y w h dx dy
    read -r x y w h <<<"$(rect "$2")"
    dx=$((2 * x + w - screen_w))
    dy=$((2 * y + h - screen_h))
    echo "$what: ${w}x${h} at $x,$y"
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || { echo "$what is off centre by $dx/2, $dy/2"; exit 1; }
}

# Without a window manager.
"$program" &
pid=$!
main=$(wait_window "Пигмик ver. 5.1") || { echo "main window never appeared"; exit 1; }
expect_centred "main window without a frame" "$main"
first=$(rect "$main")
sleep 2.5
[ "$(rect "$main")" = "$first" ] || { echo "the main window moved by itself"; exit 1; }
kill $pid
wait $pid 2>/dev/null || true

# With one.
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 1 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
"$program" &
pid=$!
main=$(wait_window "Пигмик ver. 5.1") || { echo "main window never appeared"; exit 1; }
for _ in $(seq 1 100); do xprop -id "$main" _NET_FRAME_EXTENTS | grep -q = && break; sleep 0.05; done
sleep 0.5
expect_centred "main window in its frame" "$main"
xdotool mousemove --window "$main" "${help_button[@]}" click 1
about=$(wait_window "Пётр Семёнович Кисточкин") || { echo "About never appeared"; exit 1; }
for _ in $(seq 1 100); do xprop -id "$about" _NET_FRAME_EXTENTS | grep -q = && break; sleep 0.05; done
sleep 0.5
expect_centred "About in its frame" "$about"
