#!/usr/bin/env bash
# The real program on a real headless Wayland desktop (sway, two screens) with the desktop portal:
# "Захват" picks the desktop's colour on each screen and the colour of an X11 program's window
# through the portal's snapshot, Escape returns without a change, double-click copy is read back with wl-paste, and
# the preview is moved and resized by the compositor under the pointer. "pigmik --pick" prints the
# colour pressed on either screen or in the X11 window in each form, copies it with --copy, prints
# nothing on Escape, and says why when the session has no portal.
set -euo pipefail
program=$1
WL_TESTS=$(cd "$(dirname "$0")" && pwd)
# Two screens, each of its own colour.
WL_BACKGROUNDS=('#3A7BD5' '#5FB04A')
WL_BACKGROUND=${WL_BACKGROUNDS[0]}
OTHER_COLOR='#DA70D6'  # the X11 program's window: orchid, a named colour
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

# The preview starts clear of the main window, its title bar (above its content) included.
clear_of_main() {
    local m p
    read -r -a m <<<"$(window_rect "Пигмик ver. 5.1" | head -n 1)"
    read -r -a p <<<"$(window_rect "Образец текста" | head -n 1)"
    [ "${p[0]}" -ge $((m[0] + m[2])) ] || [ $((p[0] + p[2])) -le "${m[0]}" ] ||
        [ "${p[1]}" -ge $((m[1] + m[3])) ] || [ $((p[1] + p[3])) -le $((m[1] - 30)) ]
}
wait_for 5 "the preview clear of the main window" clear_of_main ||
    fail "the preview at $(window_rect "Образец текста") covers the main window at $(window_rect "Пигмик ver. 5.1")"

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
    main_before=$(window_rect "Пигмик ver. 5.1" | head -n 1)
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
main_where_it_was() { [ "$(window_rect "Пигмик ver. 5.1" | head -n 1)" = "$main_before" ]; }
back_to_main() {
    wait_for 10 "the main window's return" window_rect "Пигмик ver. 5.1" || fail "$1: no main window"
    wait_for 10 "the snapshot to go" no_snapshot || fail "$1: the snapshot stays on screen"
    wait_for 5 "the main window where it was" main_where_it_was ||
        fail "$1: the main window came back at $(window_rect "Пигмик ver. 5.1" | head -n 1), not $main_before"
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
ox=$RX oy=$RY ow=$RW oh=$RH
sleep 0.5
start_capture
click_at $((ox + 10)) $((oy + oh - 10))
back_to_main "pick from X11"
expect_copied "${hex_field[@]}" "$(hex $OTHER_COLOR)" "a pick from the X11 window"

# "pigmik --pick ARGS...": start_pick NAME ARGS... starts it in the session, its standard output
# and error in $work/NAME.out and .err; end_pick NAME STATUS waits for it to end with that status.
start_pick() {
    local name=$1
    shift
    : >"$work/$name.out"
    setsid "${WL_AS[@]}" env QT_QPA_PLATFORM=wayland "$@" "$work/pigmik" --pick "${PICK_ARGS[@]}" \
        >"$work/$name.out" 2>"$work/$name.err" </dev/null &
    PICK_PID=$!
}
end_pick() {
    local status=0
    for _ in $(seq 100); do kill -0 $PICK_PID 2>/dev/null || break; sleep 0.1; done
    kill -0 $PICK_PID 2>/dev/null && fail "pick $1: still running"
    wait $PICK_PID || status=$?
    [ "$status" = "$2" ] || fail "pick $1: status $status, not $2 ($(cat "$work/$1.err"))"
}
no_pick_snapshot() {
    local state="still running"
    kill -0 $PICK_PID 2>/dev/null || { state="ended"; wait $PICK_PID || state="ended with $?"; }
    fail "pick $1: no full-screen snapshot; the pick $state, printed '$(cat "$work/$1.out")'," \
        "said '$(cat "$work/$1.err")'; shown: $(window_rect "Захват цвета с экрана" | tr '\n' ';')"
}
# pick NAME TEXT ARGS... -- INPUT...: a pick whose INPUT (vnc_on's arguments) must print TEXT.
pick() {
    local name=$1 text=$2
    shift 2
    PICK_ARGS=()
    while [ "$1" != "--" ]; do PICK_ARGS+=("$1"); shift; done
    shift
    # The session draws the pointer into the snapshot: it waits in a corner no pick reads, on
    # the screen of the pick (a move on another screen's pointer leaves it where it was).
    vnc_on "$1" move 1279 0
    start_pick "$name"
    wait_for 30 "the snapshot" full_screen_snapshot || no_pick_snapshot "$name"
    # Only the main window and the preview of the program started first.
    for title in "Пигмик ver. 5.1" "Образец текста"; do
        [ "$(window_rect "$title" | wc -l)" -le 1 ] || fail "pick $name: a second window $title"
    done
    sleep 0.3
    vnc_on "$@"
    end_pick "$name" 0
    [ "$(cat "$work/$name.out")" = "$text" ] && [ "$(wc -l <"$work/$name.out")" = 1 ] ||
        fail "pick $name printed '$(cat "$work/$name.out")', not '$text' ($(cat "$work/$name.err"))"
}

echo "5. pigmik --pick in each form, from the desktop and from the X11 window"
# A point of the X11 window, on the screen it lies on.
xm_out=1 xm_x=$((ox + 10)) xm_y=$((oy + oh - 10))
if [ $xm_x -ge 1280 ]; then xm_out=2 xm_x=$((xm_x - 1280)); fi
# A corner of the first screen's background that no window covers (the windows the earlier
# steps placed stay on screen and in the snapshot).
covered() { # covered X Y: inside a window of the session
    local x=$1 y=$2 rx ry rw rh
    while read -r rx ry rw rh _; do
        [ -n "$rx" ] && [ "$x" -ge $((rx - 20)) ] && [ "$x" -lt $((rx + rw + 20)) ] &&
            [ "$y" -ge $((ry - 40)) ] && [ "$y" -lt $((ry + rh + 20)) ] && return 0
    done < <(window_rect "Пигмик ver. 5.1"; window_rect "Образец текста"; echo "$ox $oy $ow $oh")
    return 1
}
bg_out="" bg_x="" bg_y="" bg=""
for corner in "1 40 770" "1 1230 770" "1 40 30" "1 1230 30" "2 40 770" "2 1230 770" "2 40 30" \
    "2 1230 30"; do
    read -r co cx cy <<<"$corner"
    covered $((cx + (co - 1) * 1280)) "$cy" && continue
    bg_out=$co bg_x=$cx bg_y=$cy bg=${WL_BACKGROUNDS[co - 1]}
    break
done
[ -n "$bg_x" ] || fail "no corner of the desktop is clear of windows:
$(window_rect "Пигмик ver. 5.1"; window_rect "Образец текста"; echo "$ox $oy $ow $oh")"
pick hex "$(hex "$bg")" -- $bg_out move $((bg_x + 1)) $bg_y move $bg_x $bg_y sleep 0.3 \
    click $bg_x $bg_y
pick decimal "$(decimal "$bg")" --format decimal -- $bg_out move $((bg_x + 21)) $((bg_y - 10)) \
    move $((bg_x + 20)) $((bg_y - 10)) sleep 0.3 key ff0d
pick web orchid --format web -- $xm_out move $((xm_x + 1)) $xm_y move $xm_x $xm_y sleep 0.3 \
    click $xm_x $xm_y
pick ru орхидея --format=ru --copy -- $xm_out move $((xm_x + 1)) $xm_y move $xm_x $xm_y \
    sleep 0.3 click $xm_x $xm_y
copied=""
for _ in $(seq 50); do
    copied=$(as_user timeout 5 wl-paste --no-newline 2>/dev/null || true)
    [ "$copied" = орхидея ] && break
    sleep 0.1
done
[ "$copied" = орхидея ] || fail "pick --copy: the clipboard holds \"$copied\""

echo "6. pigmik --pick: Escape prints nothing; no portal, the reason"
PICK_ARGS=()
start_pick escape
wait_for 30 "the snapshot" full_screen_snapshot || no_pick_snapshot escape
sleep 0.3
vnc key ff1b
end_pick escape 1
[ ! -s "$work/escape.out" ] || fail "pick escape printed '$(cat "$work/escape.out")'"
start_pick no-portal DBUS_SESSION_BUS_ADDRESS="unix:path=$WL_DIR/run/no-bus"
end_pick no-portal 1
[ ! -s "$work/no-portal.out" ] || fail "pick without a portal printed '$(cat "$work/no-portal.out")'"
grep -qxF "Захват недоступен: в сеансе нет портала рабочего стола." "$work/no-portal.err" ||
    fail "pick without a portal said: $(cat "$work/no-portal.err")"
no_snapshot || fail "pick without a portal left a window"

echo "7. the preview moves under the pointer"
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
[ $sx -ge 160 ] && [ $((py + ph + 100 + 60)) -lt 800 ] && [ $((px + pw + 130)) -lt 1280 ] ||
    fail "the preview at $px,$py leaves no room on the first screen for the drags"
vnc move $sx $sy sleep 0.3 drag $sx $sy $((sx - 150)) $((sy + 100)) 60
wait_preview_change "$before" "a drag of the sample"
rect_of "Образец текста"
nx=$RX ny=$RY nw=$RW nh=$RH
within $nx $((px - 150)) 6 && within $ny $((py + 100)) 6 ||
    fail "the preview went from $px,$py to $nx,$ny after a drag by -150,+100"
[ "$nw $nh" = "$pw $ph" ] || fail "a move changed the size to ${nw}x$nh"

echo "8. the preview resizes from its grip"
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

echo "9. the program is still running"
pgrep -f "$work/pigmik" >/dev/null || fail "the program has quit"
