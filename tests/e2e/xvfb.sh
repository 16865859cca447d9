# Sourced by the end-to-end tests: starts an Xvfb of the test's own on a free display and stops
# it when the test exits.
start_xvfb() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$fifo" 2>/dev/null &
    XVFB_PID=$!
    local number
    read -r -t 20 number <"$fifo" || { echo "Xvfb did not start" >&2; exit 1; }
    rm -f "$fifo"
    export DISPLAY=":$number"
    trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null' EXIT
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
