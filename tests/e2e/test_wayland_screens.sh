#!/usr/bin/env bash
# "Захват" on a real headless sway with two screens of different scales, the primary one not at
# the top left: a screen at scale 2 (HEADLESS-2, logical 0,0 640×400) left of the primary screen
# at scale 1 (HEADLESS-1, logical 640,0 1280×800). Each screen shows a window of its own colour,
# filling it; every press and key goes to an exact device pixel next to that window's edge, so a
# pick one device pixel off, or a screen off, gives the colour of the border beside it.
# Each check is reported on its own line; those known to fail on the current code are listed in
# EXPECTED_TO_FAIL below, the one place to change once they pass (a listed check that passes is
# reported, and does not fail the test: some of them pass now and then by luck).
# With WAYLAND_SCREENS_AS_X11=1 the program runs as an X11 client through Xwayland instead, where
# sway opens its windows on the focused screen unless they are moved.
set -euo pipefail
EXPECTED_TO_FAIL=""
program=$1
WL_TESTS=$(cd "$(dirname "$0")" && pwd)
WL_BACKGROUNDS=('#3A7BD5' '#5FB04A')
WL_OUTPUTS=('resolution 1280x800 position 640,0 scale 1' 'resolution 1280x800 position 0,0 scale 2')
WL_BLANK_POINTER=1 # the lens checks read the screen round the pointer
PRIMARY_COLOR=C02A6E
SECOND_COLOR=E0B020
source "$WL_TESTS/wayland-session.sh"

missing=$(wayland_session_missing)
/usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0")' 2>/dev/null || missing+=" gir1.2-gtk-3.0"
command -v convert >/dev/null || missing+=" imagemagick"
if [ -n "${missing// /}" ]; then
    echo "missing for the Wayland session: $missing"
    [ -n "${CI:-}" ] && exit 1
    exit 77
fi

work=$(mktemp -d /tmp/pigmik-screens.XXXXXX)
cleanup() {
    stop_wayland_session
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
fail() { # a fault of the harness itself: no check can run
    echo "FAIL: $*" >&2
    for log in "$WL_DIR"/*.log; do
        echo "--- $(basename "$log")"
        tail -n 20 "$log"
    done
    exit 1
}
chmod 755 "$work"
cp "$program" "$work/pigmik"
cp "$WL_TESTS/desktops/known-window.py" "$work/"
chmod 755 "$work/pigmik" "$work/known-window.py"
started=$SECONDS
start_wayland_session "$work/session" || fail "the Wayland session did not start"

# Content rectangle (logical) of a window: sets RX RY RW RH.
rect_of() {
    local rect
    rect=$(window_rect "$1" | head -n 1) || return 1
    [ -n "$rect" ] || return 1
    read -r RX RY RW RH _ <<<"$rect"
}
settle() {
    local last="" now
    for _ in $(seq 40); do
        now=$(window_rect "$1" | head -n 1)
        [ -n "$now" ] && [ "$now" = "$last" ] && return 0
        last=$now
        sleep 0.25
    done
    return 1
}

# A window of one colour filling each screen (tiled), opened on that screen.
as_user swaymsg focus output HEADLESS-2 >/dev/null
wl_background known2 env GDK_BACKEND=wayland /usr/bin/python3 "$work/known-window.py" $SECOND_COLOR
wait_for 20 "the second screen's window" window_rect "known $SECOND_COLOR" || fail "no window on HEADLESS-2"
as_user swaymsg focus output HEADLESS-1 >/dev/null
wl_background known1 env GDK_BACKEND=wayland /usr/bin/python3 "$work/known-window.py" $PRIMARY_COLOR
wait_for 20 "the primary screen's window" window_rect "known $PRIMARY_COLOR" || fail "no window on HEADLESS-1"
settle "known $SECOND_COLOR" && settle "known $PRIMARY_COLOR" || fail "the windows do not settle"
rect_of "known $PRIMARY_COLOR"
p_x=$((RX - 640)) p_y=$((RY + RH / 2)) # its left edge, in HEADLESS-1's own pixels
rect_of "known $SECOND_COLOR"
s_x=$((RX * 2)) s_y=$(((RY + RH / 2) * 2)) # its left edge, in HEADLESS-2's device pixels
rect_of "known $PRIMARY_COLOR"
p_top=$RY # its top edge, below its title bar
rect_of "known $SECOND_COLOR"
s_top=$((RY * 2))
[ $p_x -gt 0 ] && [ $s_x -gt 0 ] || fail "a window has no border to its left: $p_x $s_x"
# The harness's own reading of the screens: each edge where it is expected, to the device pixel.
screen_pixel() { # screen_pixel OUTPUT X Y
    as_user grim -o "HEADLESS-$1" "$WL_DIR/run/check.png" || return 1
    convert "$WL_DIR/run/check.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6
}
for edge in "1 $p_x $p_y 1 0 $PRIMARY_COLOR" "2 $s_x $s_y 1 0 $SECOND_COLOR" \
    "1 600 $p_top 0 1 $PRIMARY_COLOR" "2 800 $s_top 0 1 $SECOND_COLOR"; do
    read -r o x y dx dy want <<<"$edge"
    [ "$(screen_pixel "$o" "$x" "$y")" = "$want" ] &&
        [ "$(screen_pixel "$o" $((x - dx)) $((y - dy)))" != "$want" ] ||
        fail "HEADLESS-$o: the window's edge is not at $x,$y"
done

start_program() {
    if [ -n "${WAYLAND_SCREENS_AS_X11:-}" ]; then
        wl_background pigmik env QT_QPA_PLATFORM=xcb DISPLAY="$WL_XDISPLAY" "$work/pigmik"
    else
        wl_background pigmik env QT_QPA_PLATFORM=wayland "$work/pigmik"
    fi
    wait_for 30 "the main window" window_rect "Пигмик ver. 5.1" || fail "no main window"
    wait_for 10 "the preview" window_rect "Образец текста" || fail "no preview window"
}
start_program
echo "session and program up in $((SECONDS - started)) s"

# Input on a screen in its own pixels (device pixels on HEADLESS-2).
on() { vnc_on "$@"; }
# A logical point of the desktop, through the pointer of the screen it lies on.
click_logical() {
    local how=${3:-click}
    if [ "$1" -ge 640 ]; then
        on 1 move $(($1 - 640 + 1)) "$2" move $(($1 - 640)) "$2" sleep 0.3 "$how" $(($1 - 640)) "$2"
    else
        on 2 move $(($1 * 2 + 2)) $(($2 * 2)) move $(($1 * 2)) $(($2 * 2)) sleep 0.3 "$how" $(($1 * 2)) $(($2 * 2))
    fi
}
main_at() {
    settle "Пигмик ver. 5.1" || return 1
    rect_of "Пигмик ver. 5.1" || return 1
    AX=$((RX + $1)) AY=$((RY + $2))
}
snapshot_shown() { window_rect "Захват цвета с экрана" | grep -q fullscreen; }
no_snapshot() { ! window_rect "Захват цвета с экрана"; }
start_capture() {
    main_at 217 211 || { echo "    no main window to press Захват in"; return 1; }
    click_logical $AX $AY
    wait_for 30 "the snapshot" snapshot_shown || return 1
    sleep 0.5
}
back_to_main() {
    wait_for 6 "the main window's return" window_rect "Пигмик ver. 5.1" || return 1
    wait_for 10 "the snapshot to go" no_snapshot
}
# The current colour, read by a double-click copy of the hexadecimal field.
current_color() {
    local text=""
    main_at 103 155 || return 1
    as_user timeout 5 wl-copy --clear 2>/dev/null || true
    click_logical $AX $AY dclick
    for _ in $(seq 50); do
        text=$(as_user timeout 5 wl-paste --no-newline 2>/dev/null || true)
        [[ $text =~ ^[0-9A-F]{6}$ ]] && break
        sleep 0.1
    done
    echo "$text"
}
expect_color() { # expect_color RRGGBB WHAT
    local c
    c=$(current_color)
    [ "$c" = "$1" ] || { echo "    $2: the colour is \"$c\", not $1"; return 1; }
}
expect_other_color() { # expect_other_color RRGGBB WHAT
    local c
    c=$(current_color)
    [[ $c =~ ^[0-9A-F]{6}$ ]] && [ "$c" != "$1" ] || { echo "    $2: the colour is \"$c\""; return 1; }
}
program_alive() { pgrep -f "$work/pigmik" >/dev/null || { echo "    the program has quit"; return 1; }; }

# How many pixels of a screen round a point differ from the colour under it: the lens.
lens_pixels() { # lens_pixels OUTPUT X Y (the screen's own device pixels)
    local shot=$work/lens.png
    as_user grim -o "HEADLESS-$1" "$WL_DIR/run/lens.png" && cp "$WL_DIR/run/lens.png" "$shot" || return 1
    [ -n "${WL_LENS_SHOTS:-}" ] && cp "$shot" "$WL_LENS_SHOTS-$1.png"
    local under
    under=$(convert "$shot" -format "%[hex:p{$2,$3}]" info: | cut -c1-6)
    convert "$shot" -crop "300x300+$(($2 - 150))+$(($3 - 150))" +repage \
        -fill white +opaque "#$under" -fill black -opaque "#$under" -format '%[fx:int(mean*w*h)]' info:
}
expect_lens() { # expect_lens OUTPUT X Y
    local n
    n=$(lens_pixels "$@")
    # A lens of 15 × 15 enlarged pixels, its frame and its label (dark wherever the screen is
    # not) change well over a thousand pixels; the pointer's own cross, a few hundred at most.
    [ "${n:-0}" -gt 1000 ] || { echo "    no lens near the pointer on HEADLESS-$1 ($n pixels differ)"; return 1; }
}

# Each check: a capture, a gesture, what must follow.
# The portal (its wlr backend) gives one image of the whole desktop at the highest scale: the
# primary screen at scale 1 comes enlarged twice and smoothed, so its pixels next to an edge are
# blends there, in the photograph itself. Its checks stay one device pixel clear of the edge; the
# second screen, at the image's own scale, is checked at the edge itself.
check_pick_primary() { # a press one pixel inside the window, then on the border beside it
    start_capture && on 1 move $((p_x + 2)) $p_y sleep 0.3 click $((p_x + 1)) $p_y && back_to_main &&
        expect_color $PRIMARY_COLOR "a press on the primary screen" &&
        start_capture && on 1 move $((p_x - 1)) $p_y sleep 0.3 click $((p_x - 2)) $p_y && back_to_main &&
        expect_other_color $PRIMARY_COLOR "a press two pixels left of the primary screen's window"
}
check_pick_second() { # a press on the window's first device pixel, then on the border beside it
    start_capture && on 2 move $((s_x + 1)) $s_y sleep 0.3 click $s_x $s_y && back_to_main &&
        expect_color $SECOND_COLOR "a press on the second screen" &&
        start_capture && on 2 move $((s_x - 2)) $s_y sleep 0.3 click $((s_x - 1)) $s_y && back_to_main &&
        expect_other_color $SECOND_COLOR "a press one device pixel left of the second screen's window"
}
check_right_click_second() {
    start_capture && on 2 move $((s_x + 11)) $s_y sleep 0.3 rclick $((s_x + 10)) $s_y && back_to_main &&
        program_alive && expect_color $SECOND_COLOR "a right-click on the second screen"
}
check_escape_second() {
    local before
    before=$(current_color)
    start_capture && on 2 move $((s_x + 20)) $s_y sleep 0.3 key ff1b && back_to_main && program_alive &&
        expect_color "$before" "Escape on the second screen"
}
check_lens() { # check_lens OUTPUT X Y: the lens comes up round the pointer on that screen
    start_capture && on "$1" move $(($2 + 1)) "$3" sleep 0.2 move "$2" "$3" sleep 0.5 &&
        expect_lens "$@" && { on "$1" key ff1b; back_to_main; }
}
# Points of plain colour 150 device pixels round, clear of the preview and the title bars.
check_lens_primary() { check_lens 1 1000 600; }
check_lens_second() { check_lens 2 800 500; }
check_keys() { # check_keys OUTPUT X Y COLOUR: from 3 device pixels above Y, Down ×4, Return
    start_capture && on "$1" move "$2" $(($3 - 2)) sleep 0.2 move "$2" $(($3 - 3)) sleep 0.3 \
        key ff54 key ff54 key ff54 key ff54 sleep 0.2 key ff0d && back_to_main &&
        expect_color "$4" "four Down keys then Return on HEADLESS-$1"
}
check_keys_primary() { check_keys 1 600 $p_top $PRIMARY_COLOR; }   # lands one pixel inside
check_keys_second() { check_keys 2 800 $((s_top - 1)) $SECOND_COLOR; } # lands on the edge

unexpected=0
# WL_CHECKS="pick-second keys-second" runs only those.
for check in ${WL_CHECKS:-pick-primary pick-second right-click-second escape-second lens-primary \
    lens-second keys-primary keys-second}; do
    expected=pass
    [[ " $EXPECTED_TO_FAIL " == *" $check "* ]] && expected=fail
    t=$SECONDS
    if "check_${check//-/_}"; then result=pass; else result=fail; fi
    # A failed check may leave the snapshot up: Escape, and wait for the main window.
    if ! no_snapshot; then
        on 1 key ff1b
        on 2 key ff1b
        back_to_main >/dev/null 2>&1 || true
    fi
    if [ $result = $expected ]; then
        echo "$check: $result$([ $expected = fail ] && echo ' (expected)') ($((SECONDS - t)) s)"
    elif [ $result = pass ]; then
        echo "$check: pass, though listed in EXPECTED_TO_FAIL ($((SECONDS - t)) s)"
    else
        echo "$check: FAIL ($((SECONDS - t)) s)"
        unexpected=1
    fi
    # A crash fails its own check; the next one starts the program again.
    if ! program_alive >/dev/null; then
        tail -n 15 "$WL_DIR/pigmik.log" | sed 's/^/    | /'
        start_program
    fi
done
echo "all checks done in $((SECONDS - started)) s"
exit $unexpected
