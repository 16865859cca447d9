#!/usr/bin/env bash
# The real program through the real accessibility bus, driven by keys alone (a11y_client.py).
set -euo pipefail
program=$1
here=$(dirname "$0")
for need in /usr/libexec/at-spi-bus-launcher dbus-daemon xclip xsetroot; do
    command -v "$need" >/dev/null || { echo "missing $need (scripts/setup.sh installs it)"; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' || { echo "missing python3-pyatspi"; exit 1; }
source "$here/xvfb.sh"
source "$here/a11y-bus.sh"
start_xvfb
start_a11y_bus
unset QT_QPA_PLATFORM

# The screen behind the windows, for the capture's pick; a stand-in browser that notes addresses.
xsetroot -solid '#1E140A'
work=$(mktemp -d)
log="$work/opened"
: >"$log"
printf '#!/bin/sh\necho "$1" >> "%s"\n' "$log" >"$work/xdg-open"
chmod +x "$work/xdg-open"
xdotool mousemove 1200 1000

PATH="$work:$PATH" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
pid=$!
main=$(wait_window "Пигмик ver. 5.1") || { echo "main window never appeared"; kill $pid; exit 1; }
xdotool windowfocus --sync "$main"
status=0
/usr/bin/python3 "$here/a11y_client.py" "$log" "$main" || status=$?
kill $pid 2>/dev/null
wait $pid 2>/dev/null || true
rm -rf "$work"
exit $status
