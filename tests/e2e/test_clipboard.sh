#!/usr/bin/env bash
# A double click on a value field of the real program leaves the field's text on the X11
# clipboard; a typed value entered with Enter becomes the colour that the fields then copy.
set -euo pipefail
program=$1
xclose=$2
source "$(dirname "$0")/xvfb.sh"
start_xvfb
unset QT_QPA_PLATFORM

"$program" &
pid=$!
xclip_pid=""
# Nothing started here may be left behind, whatever the outcome.
trap 'kill $pid $xclip_pid 2>/dev/null || true; kill $XVFB_PID 2>/dev/null || true; wait 2>/dev/null || true' EXIT
id=$(wait_window "Пигмик ver. 5.1") || { echo "main window never appeared"; exit 1; }

# Centres of the value fields inside the client area, in pixels (twips / 15).
decimal=(38 155)
hex=(103 155)
web=(190 155)
russian=(80 181)

double_click() {
    xdotool mousemove --window "$id" "$1" "$2" click --repeat 2 --delay 60 1
}

# Waits until the clipboard holds exactly the expected text.
expect_clipboard() {
    local want=$1 got=""
    for _ in $(seq 1 100); do
        got=$(xclip -o -selection clipboard 2>/dev/null || true)
        [ "$got" = "$want" ] && return 0
        sleep 0.05
    done
    echo "clipboard holds '$got', expected '$want'"
    exit 1
}

double_click "${hex[@]}"
expect_clipboard "FF7F50"
double_click "${russian[@]}"
expect_clipboard "коралл"

# Type lime into the hexadecimal field and enter it.
xdotool mousemove --window "$id" "${hex[@]}" click 1
xdotool key ctrl+a type "00ff00"
xdotool key Return
double_click "${decimal[@]}"
expect_clipboard "65280"
double_click "${web[@]}"
expect_clipboard "lime"

# While that field still flashes "Ok", another double click copies its value again.
# xclip serves its text until the program takes the clipboard back, then ends by itself.
printf 'other' | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
xclip_pid=$!
expect_clipboard "other"
double_click "${web[@]}"
expect_clipboard "lime"
wait $xclip_pid

xclip -o -selection clipboard -t TARGETS | grep -qx "text/plain" || { echo "no plain text"; exit 1; }

"$xclose" "$id"
wait_exit $pid
if kill -0 $pid 2>/dev/null; then echo "program still running after close"; exit 1; fi
echo "ok"
