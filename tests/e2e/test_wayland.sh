#!/usr/bin/env bash
# The real program on a real headless Wayland desktop (sway) with the desktop portal: "Захват"
# picks the desktop's colour and the colour of an X11 program's window through the portal's
# snapshot, Escape returns without a change, double-click copy is read back with wl-paste, and
# the preview is moved and resized by the compositor under the pointer.
set -euo pipefail
program=$1
WL_TESTS=$(cd "$(dirname "$0")" && pwd)
WL_BACKGROUND='#3A7BD5'
OTHER_COLOR='#C02A6E'  # the X11 program's window
source "$WL_TESTS/wayland-session.sh"

missing=$(wayland_session_missing)
if [ -n "$missing" ]; then
    echo "missing for the Wayland session: $missing"
    [ -n "${CI:-}" ] && exit 1  # CI installs them: missing there is a fault, not a skip
    exit 77
fi

work=$(mktemp -d /tmp/pigmik-wayland.XXXXXX)
cleanup() {
    stop_wayland_session
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
fail() {
    echo "FAIL: $*" >&2
    for log in "$WL_DIR"/*.log; do
        echo "--- $(basename "$log")"
        tail -n 20 "$log"
    done
    exit 1
}

# The session's user may not be able to read the build folder.
chmod 755 "$work"
cp "$program" "$work/pigmik"
chmod 755 "$work/pigmik"
start_wayland_session "$work/session" || fail "the Wayland session did not start"

wl_background pigmik env QT_QPA_PLATFORM=wayland "$work/pigmik"
wait_for 30 "the main window" window_rect "Пигмик ver. 5.1" || fail "no main window"
wait_for 10 "the preview" window_rect Form3 || fail "no preview window"

# Offsets inside the main window, in pixels: "Захват" and the two value fields.
capture_button=(217 211)
decimal_field=(37 155)
hex_field=(103 155)

# Sets RX RY RW RH to a window's content; fails the test when there is no such window.
rect_of() {
    local rect
    rect=$(window_rect "$1") || fail "no window $1"
    read -r RX RY RW RH _ <<<"$rect"
}
main_at() {  # main_at X Y: sets AX AY to the screen point X, Y inside the main window
    rect_of "Пигмик ver. 5.1"
    AX=$((RX + $1)) AY=$((RY + $2))
}

# Copies a value field by a double click and waits for the clipboard to hold the expected text:
# expect_copied X Y TEXT WHAT
expect_copied() {
    local text=""
    main_at "$1" "$2"
    vnc dclick $AX $AY
    for _ in $(seq 50); do
        text=$(as_user timeout 5 wl-paste --no-newline 2>/dev/null || true)
        [ "$text" = "$3" ] && return 0
        sleep 0.1
    done
    fail "$4: the clipboard holds \"$text\", not \"$3\""
}

# "Захват": waits for the snapshot to fill the screen.
start_capture() {
    wait_for 10 "the main window" window_rect "Пигмик ver. 5.1" || fail "main window gone"
    main_at "${capture_button[@]}"
    vnc click $AX $AY
    wait_for 30 "the snapshot" full_screen_snapshot || fail "no full-screen snapshot after Захват"
    sleep 0.3
}
full_screen_snapshot() {
    window_rect Form2 | grep -q "^0 0 1280 800 fullscreen"
}
no_snapshot() { ! window_rect Form2; }
# Waits for the main window to come back and the snapshot to go.
back_to_main() {
    wait_for 10 "the main window's return" window_rect "Пигмик ver. 5.1" || fail "$1: no main window"
    wait_for 10 "the snapshot to go" no_snapshot || fail "$1: the snapshot stays on screen"
}

hex() { printf '%s' "${1#\#}" | tr a-f A-F; }
decimal() {  # blue in the high byte
    local c=${1#\#}
    echo $((16#${c:4:2} * 65536 + 16#${c:2:2} * 256 + 16#${c:0:2}))
}

echo "1. a pick from the desktop's background"
start_capture
vnc click 60 760
back_to_main "pick"
expect_copied "${hex_field[@]}" "$(hex $WL_BACKGROUND)" "a pick from the background"

echo "2. Escape leaves the colour as it was"
start_capture
vnc key ff1b
back_to_main "Escape"
expect_copied "${decimal_field[@]}" "$(decimal $WL_BACKGROUND)" "Escape"

echo "3. a pick from an X11 program's window"
wl_background xmessage env DISPLAY="$WL_XDISPLAY" xmessage -bg "$OTHER_COLOR" -fg "$OTHER_COLOR" \
    -geometry 600x400 "Пигмик"
wait_for 20 "the X11 window" window_rect Xmessage || fail "xmessage never appeared"
rect_of Xmessage
ox=$RX oy=$RY oh=$RH
sleep 0.5
start_capture
vnc click $((ox + 10)) $((oy + oh - 10))
back_to_main "pick from X11"
expect_copied "${hex_field[@]}" "$(hex $OTHER_COLOR)" "a pick from the X11 window"

echo "4. the preview moves under the pointer"
within() {  # within A B TOLERANCE
    local d=$(($1 - $2))
    [ ${d#-} -le "$3" ]
}
rect_of "Пигмик ver. 5.1"
mx=$RX
rect_of Form3
px=$RX py=$RY pw=$RW ph=$RH
# A point of the sample left of the main window (sway centres both).
sx=$((px + 6)) sy=$((py + ph / 2))
[ $sx -lt $((mx - 2)) ] || fail "no part of the preview lies beside the main window"
vnc move $sx $sy sleep 0.3 drag $sx $sy $((sx - 150)) $((sy + 200)) 60
sleep 1
rect_of Form3
nx=$RX ny=$RY nw=$RW nh=$RH
within $nx $((px - 150)) 6 && within $ny $((py + 200)) 6 ||
    fail "the preview went from $px,$py to $nx,$ny after a drag by -150,+200"
[ "$nw $nh" = "$pw $ph" ] || fail "a move changed the size to ${nw}x$nh"

echo "5. the preview resizes from its grip"
gx=$((nx + nw - 5)) gy=$((ny + nh - 6))
vnc move $gx $gy sleep 0.3 drag $gx $gy $((gx + 120)) $((gy + 60)) 60
sleep 1
rect_of Form3
rx=$RX ry=$RY rw=$RW rh=$RH
within $rw $((nw + 120)) 6 && within $rh $((nh + 60)) 6 ||
    fail "the preview is ${rw}x$rh after a resize by +120,+60 from ${nw}x$nh"
[ "$rx $ry" = "$nx $ny" ] || fail "a resize moved the preview to $rx,$ry"

echo "6. the program is still running"
pgrep -f "$work/pigmik" >/dev/null || fail "the program has quit"
