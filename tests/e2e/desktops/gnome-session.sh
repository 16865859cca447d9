#!/bin/bash
# gnome-session.sh DIR [SCALE] — a headless GNOME Shell 43 Wayland session (mutter's virtual monitor
# 1280x1024, software rendering), Xwayland, pipewire, xdg-desktop-portal + xdg-desktop-portal-gnome,
# all as user nobody. SCALE 2 turns on mutter's 'scale-monitor-framebuffer' and sets the monitor's
# scale to 2 through org.gnome.Mutter.DisplayConfig (logical desktop 640x512).
# Writes DIR/session.env (source it; `asu CMD` runs CMD as nobody); stop-session.sh DIR ends it.
# Traps met on the way (each one stops the session from coming up or from being testable):
#  - gnome-shell dies at start ("LoginManagerSystemd ... Could not connect") when there is no system
#    bus: /run/systemd/seats exists on this machine, so the shell asks logind. A private bus, given
#    as DBUS_SYSTEM_BUS_ADDRESS, is enough (nothing answers on it; the shell carries on).
#  - the compositor refuses root: everything runs as nobody with a private HOME and XDG_RUNTIME_DIR.
#  - org.gnome.Shell.Eval and org.gnome.Shell.Screenshot refuse every caller but the portal backend;
#    the extension gnome-probe@pigmik-tests (installed into DIR's HOME) turns on unsafe mode so the
#    harness can read window places and take its own screenshots; it also hides the overview the
#    shell opens at start.
#  - D-Bus activation starts services with the bus's environment: it is updated with
#    WAYLAND_DISPLAY, DISPLAY etc. once the shell is up, and the portals are started by hand anyway.
#  - idle: the screen would blank and lock after 5 min; idle-delay 0 and lock disabled.
#  - Xwayland refuses a /tmp/.X11-unix that is not world-writable (another session of another user
#    may have made it 0755): mutter then dies at start ("Failed to start X Wayland").
set -e
W=$(realpath -m "${1:?DIR}"); SCALE=${2:-1}
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$W/run" "$W/home/.local/share/gnome-shell/extensions" "$W/out"; chmod 755 "$W"
mkdir -p /tmp/.X11-unix; chmod 1777 /tmp/.X11-unix
cp -r "$HERE/gnome-probe@pigmik-tests" "$W/home/.local/share/gnome-shell/extensions/"
chown -R 65534:65534 "$W/run" "$W/home" "$W/out"; chmod 700 "$W/run"
cat > "$W/session.env" <<ENV
W=$W
export HOME=$W/home XDG_RUNTIME_DIR=$W/run DBUS_SESSION_BUS_ADDRESS=unix:path=$W/run/bus
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$W/run/sysbus
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland XDG_SESSION_DESKTOP=gnome WAYLAND_DISPLAY=wayland-0 LANG=C.UTF-8
export DESKTOP=gnome INPUT_SOCK=$W/run/input.sock
unset DISPLAY
asu() { setpriv --reuid=65534 --regid=65534 --clear-groups "\$@"; }
ENV
. "$W/session.env"
bg() { local n=$1; shift; setsid setpriv --reuid=65534 --regid=65534 --clear-groups "$@" >"$W/$n.log" 2>&1 </dev/null & echo "$! $n" >>"$W/pids"; }
waitfor() { for i in $(seq ${2:-100}); do [ -e "$1" ] && return 0; sleep 0.1; done; echo "timeout waiting for $1" >&2; return 1; }
# the session bus reads service files only from DIR/services (links to the system's), so that a check
# can take the portal away for real: remove its link, ReloadConfig, end the running portal
mkdir -p "$W/services"; ln -s /usr/share/dbus-1/services/*.service "$W/services/"; chown -R 65534:65534 "$W/services"
sed -e "s|<standard_session_servicedirs */>|<servicedir>$W/services</servicedir>|" \
    -e "s|<listen>.*</listen>|<listen>unix:path=$W/run/bus</listen>|" /usr/share/dbus-1/session.conf > "$W/bus.conf"
grep -q "<servicedir>$W/services" "$W/bus.conf" || { echo "bus.conf: no servicedir" >&2; exit 1; }
bg dbus dbus-daemon --config-file="$W/bus.conf" --nofork
bg sysbus dbus-daemon --session --nofork --address="unix:path=$W/run/sysbus"
waitfor "$W/run/bus"; waitfor "$W/run/sysbus"
gs() { asu gsettings set "$@"; }
gs org.gnome.shell enabled-extensions "['gnome-probe@pigmik-tests']"
gs org.gnome.shell disable-user-extensions false
gs org.gnome.shell welcome-dialog-last-shown-version '999'
gs org.gnome.desktop.session idle-delay 0
gs org.gnome.desktop.screensaver lock-enabled false
gs org.gnome.desktop.lockdown disable-lock-screen true
gs org.gnome.desktop.interface enable-animations false
gs org.gnome.desktop.background picture-options none
gs org.gnome.desktop.background primary-color "${BG:-#3A7BD5}"
gs org.gnome.desktop.background color-shading-type solid
[ "$SCALE" = 1 ] || gs org.gnome.mutter experimental-features "['scale-monitor-framebuffer']"
bg pipewire pipewire
waitfor "$W/run/pipewire-0"
env -u WAYLAND_DISPLAY bash -c "$(declare -f bg); W=$W; bg shell gnome-shell --headless --wayland --virtual-monitor ${MONITOR:-1280x1024}"
waitfor "$W/run/wayland-0" 200
for i in $(seq 100); do asu gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
  --method org.gnome.Shell.Eval 'Main.layoutManager._startingUp' 2>/dev/null | grep -q "(true, 'false')" && break; sleep 0.2; done
xd=$(sed -n "s/.*Using public X11 display \(:[0-9]*\).*/\1/p" "$W/shell.log" | head -n1)
echo "export XWAYLAND_DISPLAY=$xd" >> "$W/session.env"
asu dbus-update-activation-environment WAYLAND_DISPLAY=wayland-0 DISPLAY=$xd XDG_CURRENT_DESKTOP=GNOME \
  XDG_SESSION_TYPE=wayland HOME=$W/home XDG_RUNTIME_DIR=$W/run DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SYSTEM_BUS_ADDRESS
if [ "$SCALE" != 1 ]; then echo "scale $SCALE: set the monitor scale through org.gnome.Mutter.DisplayConfig (ApplyMonitorsConfig) yourself" >&2; fi
bg xdpgnome env DISPLAY=$xd /usr/libexec/xdg-desktop-portal-gnome
bg xdpgtk env DISPLAY=$xd /usr/libexec/xdg-desktop-portal-gtk
sleep 1
bg xdp /usr/libexec/xdg-desktop-portal
for i in $(seq 50); do asu gdbus introspect --session --dest org.freedesktop.portal.Desktop \
  --object-path /org/freedesktop/portal/desktop 2>/dev/null | grep -q 'portal.Screenshot' && break; sleep 0.2; done
bg input /usr/bin/python3 "$HERE/gnome-input.py" serve
waitfor "$W/run/input.sock" 100
echo "session up: WAYLAND_DISPLAY=wayland-0 XWAYLAND_DISPLAY=$xd dir=$W"
