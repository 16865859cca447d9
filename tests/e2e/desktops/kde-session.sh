#!/bin/bash
# kde-session.sh DIR [SCALE] — a headless KWin 5.27 Wayland session (kwin_wayland --virtual 1280x1024,
# llvmpipe), Xwayland, pipewire, xdg-desktop-portal + xdg-desktop-portal-kde, all as user nobody.
# SCALE 2: kwin_wayland --scale 2 on a 2560x2048 virtual output (logical desktop stays 1280x1024).
# Writes DIR/session.env (source it; `asu CMD` runs CMD as nobody); stop-session.sh DIR ends it.
# Traps met on the way:
#  - /usr/bin/kwin_wayland carries the file capability cap_sys_resource=ep, which this machine's
#    bounding set lacks: exec fails with "Operation not permitted" even for root. A plain copy
#    (cp drops the capability) runs; KWin only loses the right to raise its RLIMIT_NOFILE.
#  - xdg-desktop-portal-kde 5.27 segfaults on its first Screenshot/PickColor unless the QML modules
#    of its dialogs are installed (QtQuick.Controls, QtQuick.Layouts, org.kde.kirigami,
#    org.kde.plasma.workspace.dialogs): Debian's --no-install-recommends leaves them out; a Plasma
#    desktop has them. Install qml-module-qtquick-controls2 qml-module-qtquick-layouts
#    qml-module-org-kde-kirigami2 plasma-workspace (and kwin-style-breeze for the title bars).
#  - xdg-desktop-portal falls back to other desktops' backends when one is missing: D-Bus
#    activation then starts the GNOME/GTK ones. The bus's activation environment is set and the
#    KDE backend started by hand before xdg-desktop-portal.
#  - kbuildsycoca5 indexes nothing without XDG_MENU_PREFIX=kf5- (Debian has only kf5-applications.menu;
#    startplasma sets it): KWin then finds no desktop file for any program.
#  - the harness's own input (fake input, kde-input.py) and screenshots (ScreenShot2) are
#    restricted by KWin to programs whose desktop file asks for them: DIR's HOME gets one for the
#    harness's python only. Nothing is relaxed for the portal or the program under test. KWin looks
#    them up among the applications it would show: a desktop file with NoDisplay=true is never
#    found, and KWin then refuses every time.
#  - xdg-desktop-portal-kde is a Qt 5 program: without qtwayland5 it aborts at start.
set -e
W=$(realpath -m "${1:?DIR}"); SCALE=${2:-1}
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$W/run" "$W/home/.local/share/applications" "$W/home/.config" "$W/out" "$W/bin"; chmod 755 "$W"
mkdir -p /tmp/.X11-unix; chmod 1777 /tmp/.X11-unix  # Xwayland refuses one that is not world-writable
cp /usr/bin/kwin_wayland "$W/bin/kwin_wayland"   # without the file capability
PYBIN=$(readlink -f /usr/bin/python3)
cat > "$W/home/.local/share/applications/desk-probe.desktop" <<DESK
[Desktop Entry]
Type=Application
Name=desk probe (test harness)
Exec=$PYBIN
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2
DESK
for t in wl-paste wl-copy; do  # the harness reads the clipboard through wlr data-control (restricted too)
  printf '[Desktop Entry]\nType=Application\nName=%s (test harness)\nExec=%s\nX-KDE-Wayland-Interfaces=zwlr_data_control_manager_v1\n' \
    "$t" "$(readlink -f /usr/bin/$t)" > "$W/home/.local/share/applications/desk-$t.desktop"
done
printf '[Wayland]\nInputMethod[$e]=\nVirtualKeyboardEnabled=false\n[Compositing]\nAnimationSpeed=0\n' > "$W/home/.config/kwinrc"
printf '[General]\nBackgroundMode=0\n' > "$W/home/.config/kscreenlockerrc"
chown -R 65534:65534 "$W/run" "$W/home" "$W/out"; chmod 700 "$W/run"
mkdir -p "$W/services"; ln -s /usr/share/dbus-1/services/*.service "$W/services/"; chown -R 65534:65534 "$W/services"
sed -e "s|<standard_session_servicedirs */>|<servicedir>$W/services</servicedir>|" \
    -e "s|<listen>.*</listen>|<listen>unix:path=$W/run/bus</listen>|" /usr/share/dbus-1/session.conf > "$W/bus.conf"
cat > "$W/session.env" <<ENV
W=$W
export HOME=$W/home XDG_RUNTIME_DIR=$W/run DBUS_SESSION_BUS_ADDRESS=unix:path=$W/run/bus
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$W/run/sysbus
export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true XDG_SESSION_TYPE=wayland
export WAYLAND_DISPLAY=wayland-0 LANG=C.UTF-8 DESKTOP=kde XDG_MENU_PREFIX=kf5-
unset DISPLAY
asu() { setpriv --reuid=65534 --regid=65534 --clear-groups "\$@"; }
ENV
. "$W/session.env"
bg() { local n=$1; shift; setsid setpriv --reuid=65534 --regid=65534 --clear-groups "$@" >"$W/$n.log" 2>&1 </dev/null & echo "$! $n" >>"$W/pids"; }
waitfor() { for i in $(seq ${2:-100}); do [ -e "$1" ] && return 0; sleep 0.1; done; echo "timeout waiting for $1" >&2; return 1; }
bg dbus dbus-daemon --config-file="$W/bus.conf" --nofork
bg sysbus dbus-daemon --session --nofork --address="unix:path=$W/run/sysbus"
waitfor "$W/run/bus"; waitfor "$W/run/sysbus"
asu kbuildsycoca5 >"$W/sycoca.log" 2>&1 || true   # so KWin finds desk-probe.desktop at once
bg pipewire pipewire
waitfor "$W/run/pipewire-0"
if [ "$SCALE" = 1 ]; then geo="--width 1280 --height 1024"; else geo="--width $((1280*SCALE)) --height $((1024*SCALE)) --scale $SCALE"; fi
env -u WAYLAND_DISPLAY QT_LOGGING_RULES="kwin_scripting=true" bash -c "$(declare -f bg); W=$W; \
  bg kwin $W/bin/kwin_wayland --virtual $geo --xwayland --no-lockscreen --no-global-shortcuts --no-kactivities --socket wayland-0"
waitfor "$W/run/wayland-0" 200
for i in $(seq 100); do asu gdbus introspect --session --dest org.kde.KWin --object-path /Scripting >/dev/null 2>&1 && break; sleep 0.2; done
asu dbus-update-activation-environment WAYLAND_DISPLAY=wayland-0 XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 \
  KDE_FULL_SESSION=true XDG_SESSION_TYPE=wayland HOME=$W/home XDG_RUNTIME_DIR=$W/run QT_QPA_PLATFORM=wayland XDG_MENU_PREFIX=kf5- \
  DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SYSTEM_BUS_ADDRESS
bg xdpkde env QT_QPA_PLATFORM=wayland /usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde
for i in $(seq 50); do asu gdbus introspect --session --dest org.freedesktop.impl.portal.desktop.kde \
  --object-path /org/freedesktop/portal/desktop >/dev/null 2>&1 && break; sleep 0.2; done
bg xdp /usr/libexec/xdg-desktop-portal
for i in $(seq 50); do asu gdbus introspect --session --dest org.freedesktop.portal.Desktop \
  --object-path /org/freedesktop/portal/desktop 2>/dev/null | grep -q 'portal.Screenshot' && break; sleep 0.2; done
echo "session up: WAYLAND_DISPLAY=wayland-0 dir=$W"
