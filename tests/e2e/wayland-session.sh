# A headless Wayland desktop of the test's own, sourced by the Wayland end-to-end tests:
# sway (headless backend, pixman renderer) with Xwayland, wayvnc for a pointer and a keyboard,
# pipewire, and xdg-desktop-portal with its wlr backend (screenshots) and gtk backend (without its
# Access interface the portal does not offer Screenshot at all), on a session bus of its own.
#
# sway will not run as root, so when the test runs as root the session and every program in it
# run as nobody. Everything started lives under one runtime folder, and stop_wayland_session ends
# every process whose environment names it, including those sway and the bus started themselves.

WL_UID=$(id -u)
WL_AS=()
if [ "$WL_UID" -eq 0 ]; then
    WL_UID=65534
    WL_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

# Runs a command as the session's user.
as_user() {
    "${WL_AS[@]}" "$@"
}

# Fails the test unless every program the session needs is installed. Prints what is missing.
wayland_session_missing() {
    local missing=()
    for tool in sway swaymsg wayvnc pipewire dbus-daemon dbus-send wl-paste xmessage setpriv pgrep; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    for file in /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-wlr \
        /usr/libexec/xdg-desktop-portal-gtk /usr/bin/python3; do
        [ -x "$file" ] || missing+=("$file")
    done
    /usr/bin/python3 -c 'import json' 2>/dev/null || missing+=("python3")
    ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
        missing+=("qt6-wayland")
    echo "${missing[@]}"
}

# Polls a command until it succeeds: wait_for SECONDS what... command...
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -ge $deadline ] && { echo "timed out waiting for $what" >&2; return 1; }
        sleep 0.1
    done
}

# Starts a program of the session in the background, its output in the session folder.
wl_background() {
    local name=$1
    shift
    setsid "${WL_AS[@]}" "$@" >"$WL_DIR/$name.log" 2>&1 </dev/null &
}

start_wayland_session() {
    WL_DIR=$1
    mkdir -p "$WL_DIR/run" "$WL_DIR/home"
    chmod 755 "$WL_DIR"
    chmod 700 "$WL_DIR/run"
    chown "$WL_UID:$WL_UID" "$WL_DIR/run" "$WL_DIR/home"
    # The session's user may not be able to read the source tree.
    install -m 755 "$WL_TESTS/vnc_input.py" "$WL_DIR/vnc_input.py"
    # WL_BLANK_POINTER=1: no pointer is drawn, so screenshots show only the windows round it.
    if [ -n "${WL_BLANK_POINTER:-}" ]; then
        /usr/bin/python3 "$WL_TESTS/desktops/blank-cursors.py" "$WL_DIR/home/.icons" || return 1
        chown -R "$WL_UID:$WL_UID" "$WL_DIR/home/.icons"
    fi
    # One output for each background in WL_BACKGROUNDS: 1280 × 800 side by side, unless
    # WL_OUTPUTS gives each one's own (e.g. "resolution 1280x800 position 0,0 scale 2").
    local outputs=${#WL_BACKGROUNDS[@]}
    for i in $(seq "$outputs"); do
        echo "output HEADLESS-$i ${WL_OUTPUTS[i - 1]:-resolution 1280x800 position $(((i - 1) * 1280)),0}" \
            "bg ${WL_BACKGROUNDS[i - 1]} solid_color"
    done >"$WL_DIR/sway.conf"
    cat >>"$WL_DIR/sway.conf" <<CONF
xwayland enable
default_border normal 2
focus_follows_mouse no
CONF
    export HOME=$WL_DIR/home XDG_RUNTIME_DIR=$WL_DIR/run
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$WL_DIR/run/bus
    export XDG_CURRENT_DESKTOP=sway XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-1
    export SWAYSOCK=$WL_DIR/run/sway.sock LANG=C.UTF-8
    unset DISPLAY QT_QPA_PLATFORM

    wl_background dbus dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS"
    wait_for 10 "the session bus" test -S "$WL_DIR/run/bus" || return 1
    wl_background sway env -u WAYLAND_DISPLAY WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_HEADLESS_OUTPUTS="$outputs" WLR_RENDERER=pixman sway -c "$WL_DIR/sway.conf"
    wait_for 20 "sway" test -S "$WL_DIR/run/wayland-1" || return 1
    wait_for 20 "sway's IPC" as_user swaymsg -t get_version || return 1
    # One wayvnc for each output: its pointer reaches only the output it shows.
    for i in $(seq "$outputs"); do
        wl_background wayvnc$i wayvnc -o "HEADLESS-$i" -u "$WL_DIR/run/vnc$i.sock"
        wait_for 20 "wayvnc" test -S "$WL_DIR/run/vnc$i.sock" || return 1
    done
    # The seat's keyboard has no keymap until its first key, and the portal's colour picker
    # (slurp) crashes without one.
    vnc key ffe1 || return 1
    wl_background pipewire pipewire  # the wlr backend quits without it
    wait_for 20 "pipewire" test -S "$WL_DIR/run/pipewire-0" || return 1
    wl_background portal-wlr /usr/libexec/xdg-desktop-portal-wlr
    wl_background portal-gtk /usr/libexec/xdg-desktop-portal-gtk
    wait_for 20 "the portal backends" has_bus_names org.freedesktop.impl.portal.desktop.wlr \
        org.freedesktop.impl.portal.desktop.gtk || return 1
    wl_background portal /usr/libexec/xdg-desktop-portal
    wait_for 30 "the Screenshot portal" portal_offers_screenshot || return 1
    as_user swaymsg "exec printenv DISPLAY > $WL_DIR/run/xdisplay" >/dev/null
    wait_for 20 "Xwayland" test -s "$WL_DIR/run/xdisplay" || return 1
    WL_XDISPLAY=$(cat "$WL_DIR/run/xdisplay")
}

has_bus_names() {
    local names
    names=$(as_user dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.ListNames) || return 1
    for name in "$@"; do grep -q "\"$name\"" <<<"$names" || return 1; done
}

portal_offers_screenshot() {
    as_user dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop \
        /org/freedesktop/portal/desktop org.freedesktop.DBus.Introspectable.Introspect |
        grep -q 'org.freedesktop.portal.Screenshot'
}

# Ends every process of the session, then removes its folder.
stop_wayland_session() {
    [ -n "${WL_DIR:-}" ] && [ -d "$WL_DIR" ] || return 0
    local pids=() pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$WL_DIR/run" &&
            pids+=("$pid")
    done
    if [ ${#pids[@]} -gt 0 ]; then
        kill "${pids[@]}" 2>/dev/null || true
        local left=()
        for _ in $(seq 50); do
            left=()
            for pid in "${pids[@]}"; do [ -d "/proc/$pid" ] && left+=("$pid"); done
            [ ${#left[@]} -eq 0 ] && break
            sleep 0.1
        done
        [ ${#left[@]} -eq 0 ] || kill -9 "${left[@]}" 2>/dev/null || true
    fi
    # The wlr backend writes every screenshot to this one path.
    if [ "$(stat -c %u /tmp/out.png 2>/dev/null)" = "$WL_UID" ]; then rm -f /tmp/out.png; fi
    rm -rf "$WL_DIR"
}

# Pointer and keys on the first output; vnc_on N ... on output N, in that output's coordinates.
vnc() {
    vnc_on 1 "$@"
}
vnc_on() {
    local output=$1
    shift
    as_user /usr/bin/python3 "$WL_DIR/vnc_input.py" "$WL_DIR/run/vnc$output.sock" "$@"
}

# Prints "x y width height" of the content of each visible window with a title (or an X11 class),
# one a line, from sway's tree, and "fullscreen" after it when it is full screen. Fails when there
# is none.
window_rect() {
    as_user swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
want = sys.argv[1]
found = []
def walk(n):
    props = n.get("window_properties") or {}
    if n.get("name") == want or props.get("class") == want:
        if n.get("visible") is not False:
            r, w = n["rect"], n["window_rect"]
            found.append("%d %d %d %d %s" % (r["x"] + w["x"], r["y"] + w["y"], w["width"],
                         w["height"], "fullscreen" if n.get("fullscreen_mode") else ""))
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))
print("\n".join(found))
sys.exit(0 if found else 1)' "$1"
}
