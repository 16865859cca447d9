#!/usr/bin/env bash
# The real program on a real headless Wayland desktop (sway, two screens) with the desktop portal:
# "Захват" picks the desktop's colour on each screen and the colour of an X11 program's window
# through the portal's snapshot, Escape returns without a change, double-click copy is read back with wl-paste, and
# the preview is moved and resized by the compositor under the pointer.
set -euo pipefail
program=$1
WL_TESTS=$(cd "$(dirname "$0")" && pwd)
# Two screens, each of its own colour.
WL_BACKGROUNDS=('#3A7BD5' '#5FB04A')
WL_BACKGROUND=${WL_BACKGROUNDS[0]}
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
# WL_FAIL_SHOT=FILE.png keeps a screenshot of the session at a failure.
fail() {
    echo "FAIL: $*" >&2
    [ -n "${WL_FAIL_SHOT:-}" ] && as_user grim "$WL_DIR/run/fail.png" && cp "$WL_DIR/run/fail.png" "$WL_FAIL_SHOT"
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
wait_for 10 "the preview" window_rect "Образец текста" || fail "no preview window"

# Offsets inside the main window, in pixels: "Захват" and the two value fields.
capture_button=(217 211)
decimal_field=(37 155)
hex_field=(103 155)

# Sets RX RY RW RH to a window's content; fails the test when there is no such window.
rect_of() {
    local rect
    rect=$(window_rect "$1" | head -n 1) || fail "no window $1"
    [ -n "$rect" ] || fail "no window $1"
    read -r RX RY RW RH _ <<<"$rect"
}
# A window just mapped may still be placed and decorated: waits until its rectangle holds still.
settle() {
    local last="" now
    for _ in $(seq 40); do
        now=$(window_rect "$1" | head -n 1)
        [ -n "$now" ] && [ "$now" = "$last" ] && return 0
        last=$now
        sleep 0.25
    done
    fail "$1 does not hold still: $last"
}
main_at() {  # main_at X Y: sets AX AY to the screen point X, Y inside the main window
    settle "Пигмик ver. 5.1"
    rect_of "Пигмик ver. 5.1"
    AX=$((RX + $1)) AY=$((RY + $2))
}

# Copies a value field by a double click and waits for the clipboard to hold the expected text:
# expect_copied X Y TEXT WHAT
expect_copied() {
    local text=""
    main_at "$1" "$2"
    click_at $AX $AY dclick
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
    click_at $AX $AY
    wait_for 30 "the snapshot" full_screen_snapshot || fail "no full-screen snapshot after Захват"
    sleep 0.3
}
full_screen_snapshot() {
    local shown
    shown=$(window_rect "Захват цвета с экрана") || return 1
    grep -q "^0 0 1280 800 fullscreen" <<<"$shown" &&
        grep -q "^1280 0 1280 800 fullscreen" <<<"$shown"
}
no_snapshot() { ! window_rect "Захват цвета с экрана"; }
# Waits for the main window to come back and the snapshot to go.
back_to_main() {
    wait_for 10 "the main window's return" window_rect "Пигмик ver. 5.1" || fail "$1: no main window"
    wait_for 10 "the snapshot to go" no_snapshot || fail "$1: the snapshot stays on screen"
}

# A click or double click at a point of the desktop, through the pointer of the screen it lies
# on (sway opens a window on the screen of the last click, so the main window moves between them).
# The pointer arrives first and moves once more: an Xwayland window may lose the first press
# after the pointer has entered it.
click_at() {
    local how=${3:-click} output=1 x=$1 y=$2
    if [ "$x" -ge 1280 ]; then output=2 x=$((x - 1280)); fi
    vnc_on $output move $((x + 1)) "$y" move "$x" "$y" sleep 0.3 "$how" "$x" "$y"
}

hex() { printf '%s' "${1#\#}" | tr a-f A-F; }
decimal() {  # blue in the high byte
    local c=${1#\#}
    echo $((16#${c:4:2} * 65536 + 16#${c:2:2} * 256 + 16#${c:0:2}))
}

# The snapshot on the clipboard as image/png, and only so: the PNG is made on a worker first, so
# a clipboard manager asking at once is answered without the program stopping to encode it.
expect_snapshot_png() {
    local types="" size
    for _ in $(seq 50); do
        types=$(as_user timeout 5 wl-paste --list-types 2>/dev/null || true)
        [ "$types" = "image/png" ] && break
        sleep 0.1
    done
    [ "$types" = "image/png" ] || fail "the clipboard offers \"$types\", not image/png alone"
    as_user timeout 10 wl-paste --type image/png >"$work/clipboard.png" || fail "wl-paste failed"
    size=$(identify -format '%w %h' "$work/clipboard.png" 2>/dev/null) ||
        fail "the clipboard's image/png is no PNG"
    [ "$size" = "2560 800" ] || fail "the clipboard's PNG is $size, not the desktop's 2560 800"
}

echo "1. a pick from the desktop's background"
start_capture
expect_snapshot_png
vnc click 60 760
back_to_main "pick"
expect_copied "${hex_field[@]}" "$(hex $WL_BACKGROUND)" "a pick from the background"

echo "2. a pick from the second screen"
start_capture
vnc_on 2 click 1200 60
back_to_main "pick from the second screen"
expect_copied "${hex_field[@]}" "$(hex ${WL_BACKGROUNDS[1]})" "a pick from the second screen"

echo "3. Escape leaves the colour as it was"
start_capture
vnc key ff1b
back_to_main "Escape"
expect_copied "${decimal_field[@]}" "$(decimal ${WL_BACKGROUNDS[1]})" "Escape"

echo "4. a pick from an X11 program's window"
wl_background xmessage env DISPLAY="$WL_XDISPLAY" xmessage -bg "$OTHER_COLOR" -fg "$OTHER_COLOR" \
    -geometry 600x400 "Пигмик"
wait_for 20 "the X11 window" window_rect Xmessage || fail "xmessage never appeared"
settle Xmessage
rect_of Xmessage
ox=$RX oy=$RY oh=$RH
sleep 0.5
start_capture
click_at $((ox + 10)) $((oy + oh - 10))
back_to_main "pick from X11"
expect_copied "${hex_field[@]}" "$(hex $OTHER_COLOR)" "a pick from the X11 window"

echo "5. the preview moves under the pointer"
# Waits until the preview's rectangle is no longer "$1", and a moment more for the drag's end.
preview_changed() { [ "$(window_rect "Образец текста" | head -n 1)" != "$1" ]; }
wait_preview_change() {
    wait_for 10 "the preview to change" preview_changed "$1" || fail "$2: the preview stayed at $1"
    sleep 0.5
}
within() {  # within A B TOLERANCE
    local d=$(($1 - $2))
    [ ${d#-} -le "$3" ]
}
settle "Образец текста"
rect_of "Образец текста"
px=$RX py=$RY pw=$RW ph=$RH
before=$(window_rect "Образец текста" | head -n 1)
# A point of the sample that the main window (with its title bar) does not cover.
rect_of "Пигмик ver. 5.1"
sx=$((px + 6)) sy=$((py + ph / 2))
if [ $sx -ge $((RX - 4)) ] && [ $sx -le $((RX + RW + 4)) ] && [ $sy -ge $((RY - 30)) ] &&
    [ $sy -le $((RY + RH + 4)) ]; then
    fail "the main window covers the preview's sample"
fi
[ $sx -ge 160 ] && [ $((sy + 200)) -lt 800 ] && [ $((px + pw + 130)) -lt 1280 ] ||
    fail "the preview at $px,$py leaves no room on the first screen for the drags"
vnc move $sx $sy sleep 0.3 drag $sx $sy $((sx - 150)) $((sy + 200)) 60
wait_preview_change "$before" "a drag of the sample"
rect_of "Образец текста"
nx=$RX ny=$RY nw=$RW nh=$RH
within $nx $((px - 150)) 6 && within $ny $((py + 200)) 6 ||
    fail "the preview went from $px,$py to $nx,$ny after a drag by -150,+200"
[ "$nw $nh" = "$pw $ph" ] || fail "a move changed the size to ${nw}x$nh"

echo "6. the preview resizes from its grip"
gx=$((nx + nw - 5)) gy=$((ny + nh - 6))
before=$(window_rect "Образец текста" | head -n 1)
vnc move $gx $gy sleep 0.3 drag $gx $gy $((gx + 120)) $((gy + 60)) 60
wait_preview_change "$before" "a drag of the grip"
rect_of "Образец текста"
rx=$RX ry=$RY rw=$RW rh=$RH
within $rw $((nw + 120)) 6 && within $rh $((nh + 60)) 6 ||
    fail "the preview is ${rw}x$rh after a resize by +120,+60 from ${nw}x$nh"
[ "$rx $ry" = "$nx $ny" ] || fail "a resize moved the preview to $rx,$ry"
# The grip has followed the new corner: a second resize starts there.
gx=$((rx + rw - 5)) gy=$((ry + rh - 6))
before=$(window_rect "Образец текста" | head -n 1)
vnc move $gx $gy sleep 0.3 drag $gx $gy $((gx - 200)) $((gy - 30)) 60
wait_preview_change "$before" "a second drag of the grip"
rect_of "Образец текста"
within $RW $((rw - 200)) 6 && within $RH $((rh - 30)) 6 && [ "$RX $RY" = "$rx $ry" ] ||
    fail "the preview is ${RW}x$RH at $RX,$RY after a resize by -200,-30 from ${rw}x$rh at $rx,$ry"

echo "7. the program is still running"
pgrep -f "$work/pigmik" >/dev/null || fail "the program has quit"
