# Sourced by the end-to-end tests: starts an Xvfb of the test's own on a free display and stops
# it when the test exits.
start_xvfb() {
    local fifo number
    for _ in 1 2 3; do
        fifo=$(mktemp -u)
        mkfifo "$fifo"
        # -noreset: a server that resets when its last client leaves (the check below, a test
        # step) refuses connections for a moment, and a program starting then fails.
        Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
            3>"$fifo" >/dev/null 2>&1 &
        XVFB_PID=$!
        read -r -t 20 number <"$fifo" || { echo "Xvfb did not start" >&2; exit 1; }
        rm -f "$fifo"
        export DISPLAY=":$number"
        # An X11 session, even when the tests are started from a Wayland desktop.
        export XDG_SESSION_TYPE=x11
        unset WAYLAND_DISPLAY
        trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null' EXIT
        # A server that took the display number of one just ending (another test's) can lose
        # its socket to that one's clean-up; such a server takes no client, so start anew.
        xdpyinfo >/dev/null 2>&1 && sleep 0.2 && xdpyinfo >/dev/null 2>&1 && return 0
        kill $XVFB_PID 2>/dev/null
        wait $XVFB_PID 2>/dev/null
    done
    echo "Xvfb takes no connections" >&2
    exit 1
}

# Waits until a visible window with the given name exists and prints its id.
wait_window() {
    local name=$1 id
    for _ in $(seq 1 400); do
        id=$( (xdotool search --onlyvisible --name "^$name\$" 2>/dev/null || true) | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.025
    done
    return 1
}

# Gives a process up to ten seconds to end by itself.
wait_exit() {
    local pid=$1
    for _ in $(seq 1 200); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.05
    done
}
