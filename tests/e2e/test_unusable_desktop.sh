#!/usr/bin/env bash
# Desktops the program cannot fully use end in a sound state at start: a display of 8 bits a pixel
# ends the program at once with one sentence and status 1; a session bus that takes connections
# and never answers costs no more than a few seconds, after which the main window comes up
# without the accessibility bridge and stderr says so.
set -euo pipefail
program=$1
work=$(mktemp -d /tmp/pigmik-unusable.XXXXXX)
pid="" bus=""
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/xvfb.sh"
unset QT_QPA_PLATFORM

# 1. Depth 8: Xvfb of its own, stopped with the subshell.
(
    XVFB_SCREEN=1280x1024x8 start_xvfb
    set +e
    message=$(timeout 20 "$program" 2>&1 >/dev/null)
    status=$?
    set -e
    [ "$status" = 1 ] || { echo "depth 8: status $status"; exit 1; }
    lines=$(grep -vc "^QStandardPaths" <<<"$message" || true)
    [ "$lines" = 1 ] || { echo "depth 8: not one sentence: $message"; exit 1; }
    grep -q "«$DISPLAY»" <<<"$message" || { echo "depth 8: the display is not named: $message"; exit 1; }
    grep -q " 8 " <<<"$message" || { echo "depth 8: the depth is not said: $message"; exit 1; }
)

# 2. A session bus that accepts and never answers (the toolkit's accessibility bridge used to
#    wait on it for ever before the first window).
start_xvfb
trap 'kill $pid $bus $XVFB_PID 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
python3 - "$work/bus" >"$work/bus.log" <<'PY' &
import os, socket, sys
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(64)
print("ready", flush=True)
held = []
while True:
    held.append(server.accept()[0])
PY
bus=$!
for _ in $(seq 1 100); do grep -q ready "$work/bus.log" && break; sleep 0.05; done
started=$(date +%s%N)
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$program" 2>"$work/stderr" &
pid=$!
wait_window "Пигмик ver. 5.1" >/dev/null || { echo "silent bus: no main window"; cat "$work/stderr"; exit 1; }
ms=$((($(date +%s%N) - started) / 1000000))
echo "silent bus: main window after $ms ms"
[ "$ms" -lt 8000 ] || { echo "silent bus: the window took $ms ms"; exit 1; }
grep -q "D-Bus не отвечает" "$work/stderr" || { echo "silent bus: nothing said"; cat "$work/stderr"; exit 1; }
kill -0 $pid || { echo "silent bus: the program ended"; exit 1; }
