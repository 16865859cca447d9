#!/usr/bin/env bash
# The menu entry and metadata validate, and the Debian package installs, starts under X and
# uninstalls cleanly. The install part needs root (CI runs as root); elsewhere it is skipped.
set -euo pipefail
program=$1
xclose=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(dirname "$program")

desktop-file-validate "$source_dir/packaging/ru.pigmik.Pigmik.desktop"
appstreamcli validate --no-net "$source_dir/packaging/ru.pigmik.Pigmik.metainfo.xml"

if [ "$(id -u)" -ne 0 ]; then
    echo "not root: package install skipped"
    exit 77
fi
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build_dir"/pigmik_*.deb | head -n 1)
dpkg-deb --field "$deb" Depends | grep -q libqt6widgets6 || { echo "Depends lacks Qt"; exit 1; }
dpkg-deb --field "$deb" Depends | grep -q fonts-liberation || { echo "Depends lacks fonts"; exit 1; }
for wanted in qt6-wayland xdg-desktop-portal; do
    dpkg-deb --field "$deb" Recommends | grep -qw "$wanted" || { echo "Recommends lacks $wanted"; exit 1; }
done

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "$deb" >/dev/null
trap 'apt-get remove -y -q pigmik >/dev/null 2>&1 || true' EXIT
for f in /usr/bin/pigmik /usr/share/applications/ru.pigmik.Pigmik.desktop \
         /usr/share/metainfo/ru.pigmik.Pigmik.metainfo.xml \
         /usr/share/icons/hicolor/32x32/apps/pigmik.png \
         /usr/share/icons/hicolor/scalable/apps/pigmik.svg; do
    [ -f "$f" ] || { echo "missing $f"; exit 1; }
done

source "$(dirname "$0")/xvfb.sh"
start_xvfb
trap 'kill $XVFB_PID 2>/dev/null; apt-get remove -y -q pigmik >/dev/null 2>&1 || true' EXIT
unset QT_QPA_PLATFORM
/usr/bin/pigmik &
pid=$!
id=$(wait_window "Пигмик ver. 5.1") || { echo "installed program showed no window"; kill $pid; exit 1; }
"$xclose" "$id"
wait $pid

apt-get remove -y -q pigmik >/dev/null
[ ! -e /usr/bin/pigmik ] || { echo "uninstall left /usr/bin/pigmik"; exit 1; }
echo "package installed, started and removed"
