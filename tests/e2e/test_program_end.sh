#!/usr/bin/env bash
# The program ends when its main window closes, and only then: the font chooser closed in any way
# while the main window is away for a capture leaves the program running; the main window closed
# while the chooser is open ends it with no window left; the preview closed from outside stays;
# with no display the program says so in one sentence and ends with status 1, and another cause
# of a failed start is told in the toolkit's own words.
set -euo pipefail
program=$1
xclose=$2

# No display at all: checked before any server starts.
set +e
message=$(DISPLAY=:nowhere QT_QPA_PLATFORM=xcb "$program" 2>&1 >/dev/null)
status=$?
set -e
[ "$status" = 1 ] || { echo "status $status without a display"; exit 1; }
[ "$(wc -l <<<"$message")" = 1 ] || { echo "more than one line: $message"; exit 1; }
grep -q ":nowhere" <<<"$message" || { echo "the display is not named: $message"; exit 1; }
# A cause other than the display (here a platform plug-in that is not there) is not reported as
# the display: the toolkit's own words name it.
set +e
message=$(QT_QPA_PLATFORM=nosuchplatform "$program" 2>&1 >/dev/null)
status=$?
set -e
[ "$status" = 1 ] || { echo "status $status without the platform plug-in"; exit 1; }
grep -q "nosuchplatform" <<<"$message" || { echo "the missing plug-in is not named: $message"; exit 1; }
! grep -q "дисплей" <<<"$message" || { echo "a missing plug-in told as the display: $message"; exit 1; }

source "$(dirname "$0")/xvfb.sh"
start_xvfb
unset QT_QPA_PLATFORM
pid=""
trap 'kill $pid 2>/dev/null || true; kill $XVFB_PID 2>/dev/null || true; wait 2>/dev/null || true' EXIT

# Buttons of the main window, centres in its client area.
font_button=(46 211)
capture_button=(217 211)

visible() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
wait_gone() {
    for _ in $(seq 1 200); do visible "$1" || return 0; sleep 0.025; done
    return 1
}

start_program() {
    "$program" &
    pid=$!
    main=$(wait_window "Пигмик ver. 5.1") || { echo "main window never appeared"; exit 1; }
    preview=$(wait_window "Образец текста") || { echo "preview window never appeared"; exit 1; }
}

# 1. The chooser closed by Escape, by Enter or by the window manager during a capture.
start_program
for how in escape enter close; do
    xdotool mousemove --window "$main" "${font_button[@]}" click 1
    chooser=$(wait_window "Шрифт") || { echo "$how: no font chooser"; exit 1; }
    xdotool windowmove --sync "$chooser" 0 0  # off the main window's buttons
    xdotool mousemove --window "$main" "${capture_button[@]}" click 1
    wait_gone "Пигмик ver. 5.1" || { echo "$how: the main window stayed"; exit 1; }
    capture=$(wait_window "Захват цвета с экрана") || { echo "$how: no capture window"; exit 1; }
    case $how in
        escape) xdotool windowfocus --sync "$chooser" key Escape ;;
        enter) xdotool windowfocus --sync "$chooser" key Return ;;
        close) "$xclose" "$chooser" ;;
    esac
    wait_gone "Шрифт" || { echo "$how: the chooser stayed"; exit 1; }
    sleep 0.5
    kill -0 $pid 2>/dev/null || { echo "$how: the program ended with the chooser"; exit 1; }
    xdotool mousemove --window "$capture" 100 100 click 1
    wait_window "Пигмик ver. 5.1" >/dev/null || { echo "$how: no way back"; exit 1; }
done

# 8. The preview closed from outside (a window manager's Alt+F4) stays on screen.
"$xclose" "$preview"
sleep 0.5
visible "Образец текста" || { echo "the preview was closed from outside"; exit 1; }

# 2. The main window closed while the chooser is open: the program ends, no window left.
xdotool mousemove --window "$main" "${font_button[@]}" click 1
wait_window "Шрифт" >/dev/null || { echo "no font chooser"; exit 1; }
"$xclose" "$main"
wait_exit $pid
if kill -0 $pid 2>/dev/null; then
    visible "Шрифт" && echo "the chooser kept the program running"
    exit 1
fi
wait $pid || { echo "exit status $?"; exit 1; }
pid=""
