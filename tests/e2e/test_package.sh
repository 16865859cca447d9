#!/usr/bin/env bash
# The menu entry and metadata validate; "cmake --install" puts the manual page, copyright file
# and changelog where Debian wants them, each readable by its tools; lintian finds nothing wrong
# with the Debian package; and the package installs, answers "man pigmik", starts under X and
# uninstalls cleanly. The install part needs root (CI runs as root); elsewhere it is skipped.
set -euo pipefail
program=$1
xclose=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(dirname "$program")
fail() {
    echo "FAIL: $*"
    exit 1
}

desktop-file-validate "$source_dir/packaging/ru.pigmik.Pigmik.desktop"
appstreamcli validate --pedantic --no-net "$source_dir/packaging/ru.pigmik.Pigmik.metainfo.xml"
for tool in lintian man dpkg-parsechangelog; do
    command -v $tool >/dev/null && continue
    echo "missing: $tool"
    [ -n "${CI:-}" ] && exit 1  # CI installs it: missing there is a fault, not a skip
    exit 77
done

staged=$(mktemp -d)
trap 'rm -rf "$staged"' EXIT
DESTDIR=$staged cmake --install "$build_dir" --prefix /usr >/dev/null
docs=$staged/usr/share/doc/pigmik
for f in usr/bin/pigmik usr/share/man/man1/pigmik.1.gz usr/share/doc/pigmik/copyright \
    usr/share/doc/pigmik/changelog.gz; do
    [ -f "$staged/$f" ] || fail "cmake --install leaves out /$f"
done
# The manual page renders without a complaint and tells every option.
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$staged/usr/share/man/man1/pigmik.1.gz" \
    2>"$staged/warnings")
[ ! -s "$staged/warnings" ] || fail "the manual page: $(cat "$staged/warnings")"
for option in --pick --format --copy --help --version; do
    grep -q -- "$option" <<<"$page" || fail "the manual page does not tell $option"
done
# Copyright in the machine-readable format; the changelog names the version the program says.
head -n 1 "$docs/copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    fail "the copyright file is not machine-readable"
zcat "$docs/changelog.gz" >"$staged/changelog"
version=$(dpkg-parsechangelog -l "$staged/changelog" -S Version)
[ "$("$program" --version)" = "Пигмик ver. $version" ] ||
    fail "the changelog's version $version is not the program's: $("$program" --version)"

(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build_dir"/pigmik_*.deb | head -n 1)
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "the package is not version $version"
# Not a single error or warning; lintian's informational notes are allowed.
lintian --fail-on error,warning "$deb" 2>/dev/null || fail "lintian: $(lintian "$deb" 2>&1)"

if [ "$(id -u)" -ne 0 ]; then
    echo "not root: package install skipped"
    exit 77
fi
dpkg-deb --field "$deb" Depends | grep -q libqt6widgets6 || { echo "Depends lacks Qt"; exit 1; }
dpkg-deb --field "$deb" Depends | grep -q fonts-liberation || { echo "Depends lacks fonts"; exit 1; }
for wanted in qt6-wayland xdg-desktop-portal; do
    dpkg-deb --field "$deb" Recommends | grep -qw "$wanted" || { echo "Recommends lacks $wanted"; exit 1; }
done

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "$deb" >/dev/null
trap 'rm -rf "$staged"; apt-get remove -y -q pigmik >/dev/null 2>&1 || true' EXIT
for f in /usr/bin/pigmik /usr/share/applications/ru.pigmik.Pigmik.desktop \
         /usr/share/metainfo/ru.pigmik.Pigmik.metainfo.xml \
         /usr/share/icons/hicolor/32x32/apps/pigmik.png \
         /usr/share/icons/hicolor/scalable/apps/pigmik.svg /usr/share/man/man1/pigmik.1.gz \
         /usr/share/doc/pigmik/copyright /usr/share/doc/pigmik/changelog.gz; do
    [ -f "$f" ] || { echo "missing $f"; exit 1; }
done
MANPAGER=cat man pigmik >"$staged/man" 2>&1 || fail "man pigmik: $(cat "$staged/man")"
grep -q -- "--pick" "$staged/man" || fail "man pigmik does not show the page"

source "$(dirname "$0")/xvfb.sh"
start_xvfb
trap 'kill $XVFB_PID 2>/dev/null; rm -rf "$staged"; apt-get remove -y -q pigmik >/dev/null 2>&1 || true' EXIT
unset QT_QPA_PLATFORM
/usr/bin/pigmik &
pid=$!
id=$(wait_window "Пигмик ver. 5.1") || { echo "installed program showed no window"; kill $pid; exit 1; }
"$xclose" "$id"
wait $pid

apt-get remove -y -q pigmik >/dev/null
[ ! -e /usr/bin/pigmik ] || { echo "uninstall left /usr/bin/pigmik"; exit 1; }
echo "package installed, started and removed"
