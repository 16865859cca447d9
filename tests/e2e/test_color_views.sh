#!/usr/bin/env bash
# Clicks through the swatch grid, the name list and the palette of the real program, at a
# device-pixel ratio of 1 and of 1.25, and reads the picked colour back from the screen: the
# preview window's background follows the current colour.
# SHOTS=dir keeps a screenshot of each step there.
set -euo pipefail
program=$1
source "$(dirname "$0")/xvfb.sh"
start_xvfb
unset QT_QPA_PLATFORM

shot=$(mktemp --suffix=.png)
pid=
trap 'rm -f "$shot"; [ -n "$pid" ] && kill $pid 2>/dev/null; kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null' EXIT
failures=0

screenshot() {
    import -window root "$shot"
    if [ -n "${SHOTS:-}" ]; then cp "$shot" "$SHOTS/$1.png"; fi
}

# RRGGBB of a screen pixel in the last screenshot.
pixel() {
    convert "$shot" -crop "1x1+$1+$2" +repage -format '%[hex:p{0,0}]' info: | cut -c1-6
}

# Device pixels of a window: its left and top.
window_origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}

# A window-relative point in device-independent pixels, in device pixels.
device() { awk -v s="$scale" -v v="$1" 'BEGIN { printf "%d", v * s + 0.5 }'; }

click() {  # x y [button], device pixels of the main window
    xdotool mousemove --window "$main" "$1" "$2" click "${3:-1}"
    sleep 0.2
}

# Waits up to three seconds for the preview's background to show the colour.
expect_preview() {  # step expected-RRGGBB
    local got
    for _ in $(seq 15); do
        screenshot "$1"
        got=$(pixel $((preview_x + $(device 10))) $((preview_y + $(device 50))))
        [ "${got^^}" = "${2^^}" ] && return 0
        sleep 0.2
    done
    echo "scale $scale, $1: preview shows $got, expected $2"
    failures=$((failures + 1))
}

for scale in 1 1.25; do
    QT_SCALE_FACTOR=$scale "$program" &
    pid=$!
    main=$(wait_window "Пигмик ver. 5.1") || { echo "main window never appeared"; exit 1; }
    preview=$(wait_window "Образец текста") || { echo "preview window never appeared"; exit 1; }
    sleep 0.5
    read -r main_x main_y < <(window_origin "$main")
    read -r preview_x preview_y < <(window_origin "$preview")
    expect_preview "scale$scale-start" FF7F50

    # The grid's image starts at 14, 44 of the window; cells are 12 wide, rows as drawn.
    row_mid=(5 17 29 41 52 64 76)
    for cell in "1 000000" "33 FF7F50" "130 FF00FF" "135 00FFFF" "134 F8F8FF" "140 FFFFFF"; do
        read -r label colour <<<"$cell"
        column=$(((label - 1) / 7))
        row=$(((label - 1) % 7))
        click "$(device $((14 + 12 * column + 6)))" "$(device $((44 + ${row_mid[$row]})))"
        expect_preview "scale$scale-label$label" "$colour"
    done

    # The list: the first entry, then down the list with the arrow keys.
    click "$(device 134)" "$(device 27)"
    click "$(device 60)" "$(device 50)"
    expect_preview "scale$scale-aliceblue" F0F8FF
    xdotool key --delay 30 Down Down
    expect_preview "scale$scale-aqua" 00FFFF
    for _ in $(seq 82); do xdotool key Down; done
    expect_preview "scale$scale-mediumpurple" 9370D8

    # The palette: each press picks what the screen shows under the pointer.
    click "$(device 222)" "$(device 27)"
    screenshot "scale$scale-palette"
    # x y button, and a device pixel more: on a scaled screen, two device pixels can share one
    # position in device-independent pixels.
    for press in "16 46 1 0" "140 83 3 0" "253 126 2 0" "60 70 1 1" "200 90 3 1" "130 47 1 0" \
        "130 47 1 1" "17 80 2 1"; do
        read -r x y button more <<<"$press"
        dx=$(($(device "$x") + more))
        dy=$(($(device "$y") + more))
        screenshot "scale$scale-before-$x-$y"
        shown=$(pixel $((main_x + dx)) $((main_y + dy)))
        click "$dx" "$dy" "$button"
        expect_preview "scale$scale-palette-$x-$y" "$shown"
    done

    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
done

[ "$failures" -eq 0 ] || exit 1
echo "all picks seen on screen"
