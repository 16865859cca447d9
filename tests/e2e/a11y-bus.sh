# Sourced by the accessibility tests: a private session bus and the accessibility bus on it, both
# stopped when the test exits. Needs DISPLAY (start_xvfb) first.
start_a11y_bus() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    dbus-daemon --session --nofork --nosyslog --print-address=3 3>"$fifo" >/dev/null 2>&1 &
    DBUS_PID=$!
    read -r -t 20 DBUS_SESSION_BUS_ADDRESS <"$fifo" || { echo "dbus-daemon did not start" >&2; exit 1; }
    rm -f "$fifo"
    export DBUS_SESSION_BUS_ADDRESS
    # The launcher owns org.a11y.Bus on the session bus and starts the accessibility bus and the
    # registry on demand; it says accessibility is enabled, so Qt turns its bridge on.
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    A11Y_PID=$!
    trap 'stop_a11y_bus; kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null' EXIT
    for _ in $(seq 1 200); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
            >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "the accessibility bus did not start" >&2
    exit 1
}

stop_a11y_bus() {
    kill "$A11Y_PID" 2>/dev/null
    wait "$A11Y_PID" 2>/dev/null
    kill "$DBUS_PID" 2>/dev/null
    wait "$DBUS_PID" 2>/dev/null
}
