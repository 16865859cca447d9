#!/usr/bin/env bash
# The preview's contrast through the real accessibility bus and the real settings file: the
# description is there with the readout off, F2 in the sample turns the readout on, a run of
# brightness keys is told once it settles, and the choice holds in the next run.
set -euo pipefail
program=$1
here=$(dirname "$0")
for need in /usr/libexec/at-spi-bus-launcher dbus-daemon xdotool; do
    command -v "$need" >/dev/null || { echo "missing $need (scripts/setup.sh installs it)"; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' || { echo "missing python3-pyatspi"; exit 1; }
source "$here/xvfb.sh"
source "$here/a11y-bus.sh"
start_xvfb
start_a11y_bus
unset QT_QPA_PLATFORM
# A settings file of the test's own, never the user's.
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
xdotool mousemove 1200 1000

status=0
for run in first second; do
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
    pid=$!
    main=$(wait_window "Пигмик ver. 5.1") || { echo "main window never appeared"; kill $pid; exit 1; }
    preview=$(wait_window "Образец текста") || { echo "no preview"; kill $pid; exit 1; }
    xdotool windowfocus --sync "$main"
    /usr/bin/python3 "$here/contrast_client.py" "$run" "$XDG_CONFIG_HOME/pigmik/pigmik.conf" \
        "$main" "$preview" ||
        status=$?
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null || true
    [ $status -eq 0 ] || break
done
rm -rf "$XDG_CONFIG_HOME"
exit $status
