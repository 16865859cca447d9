#!/usr/bin/env bash
# "Захват" on a real headless KWin 5.27 (Plasma's compositor) with xdg-desktop-portal-kde, the
# program native on Wayland, driven by KWin's fake input: starts the session, the program and a
# window of a known colour; presses "Захват", then presses on that window, whatever came up (a
# snapshot, or the desktop's own colour picker); prints what happened and the colour the program
# ends with, which must be the window's.
# KWin's portal answers the non-interactive Screenshot "cancelled" at once; until the program falls
# back to the colour picker then, the pick is expected to fail: PICK_EXPECTED_TO_FAIL, the one
# place to change.
set -euo pipefail
PICK_EXPECTED_TO_FAIL=0
program=$(realpath "${1:?PIGMIK}")
HERE=$(cd "$(dirname "$0")" && pwd)/desktops
KNOWN=C02A6E
missing=()
for tool in kbuildsycoca5 Xwayland pipewire dbus-daemon gdbus setpriv; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
for file in /usr/bin/kwin_wayland /usr/libexec/xdg-desktop-portal \
    /usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde; do
    [ -x "$file" ] || missing+=("$file")
done
ls /usr/lib/*/qt5/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 || missing+=(qtwayland5)
if [ ${#missing[@]} -gt 0 ] || [ "$(id -u)" -ne 0 ]; then
    echo "missing for the KWin session: ${missing[*]} $([ "$(id -u)" -ne 0 ] && echo '(needs root)')"
    [ -n "${CI:-}" ] && exit 1
    exit 77
fi
work=$(mktemp -d /tmp/pigmik-kwin.XXXXXX)
chmod 755 "$work"
S=$work/session
trap 'bash "$HERE/stop-session.sh" "$S" >/dev/null 2>&1; rm -rf "$work"' EXIT
cp "$program" "$work/pigmik"
cp "$HERE"/kde-input.py "$HERE"/kde_backend.py "$HERE"/known-window.py "$work/"
chmod 755 "$work"/*
started=$SECONDS
# KWin now and then offers fake input only after its application index is built once more, and
# now and then not at all in a session: then the session is started anew, up to three times.
start_kwin() {
    bash "$HERE/kde-session.sh" "$S" >"$work/start.log" 2>&1 || { cat "$work/start.log"; exit 1; }
    source "$S/session.env"
    for _ in $(seq 10); do
        asu /usr/bin/python3 "$work/kde-input.py" move 1 1 >/dev/null 2>&1 && return 0
        asu kbuildsycoca5 >/dev/null 2>&1 || true
        sleep 1
    done
    return 1
}
for attempt in 1 2 3; do
    if start_kwin; then break; fi
    [ "$attempt" = 3 ] && { echo "KWin gives the harness no input"; exit 1; }
    echo "KWin gave the harness no input; the session starts anew"
    bash "$HERE/stop-session.sh" "$S" >/dev/null 2>&1 || true
    rm -rf "$S"  # the new session makes its folder afresh
done
echo "session up in $((SECONDS - started)) s"
kde() { # kde PYTHON-EXPRESSION (k is the backend)
    asu env W="$W" /usr/bin/python3 -c "import sys, json; sys.path.insert(0, '$work')
import kde_backend; k = kde_backend.Kde(); print(json.dumps(eval(sys.argv[1])))" "$1"
}
window() { # window TITLE: "x y w h client-x client-y" of the first window with that title
    kde "k.windows()" | /usr/bin/python3 -c "import json, sys
w = [w for w in json.load(sys.stdin) if w['t'] == sys.argv[1]]
print(' '.join(str(w[0][k]) for k in ('x', 'y', 'w', 'h', 'cx', 'cy')) if w else '')" "$1"
}
wait_window() {
    for _ in $(seq 100); do [ -n "$(window "$1")" ] && return 0; sleep 0.2; done
    echo "no window $1"
    exit 1
}
asu env GDK_BACKEND=wayland /usr/bin/python3 "$work/known-window.py" $KNOWN 300 200 >"$S/known.log" 2>&1 &
wait_window "known $KNOWN"
sleep 1
asu env QT_QPA_PLATFORM=wayland "$work/pigmik" >"$S/pigmik.log" 2>&1 </dev/null &
wait_window "Пигмик ver. 5.1"
wait_window "Образец текста"
sleep 1
read -r kx ky kw kh _ <<<"$(window "known $KNOWN")"
read -r mx my mw mh mcx mcy <<<"$(window "Пигмик ver. 5.1")"
read -r px py pw ph _ <<<"$(window "Образец текста")"
echo "main window $mx,$my ${mw}x$mh; preview $px,$py ${pw}x$ph; known window $kx,$ky ${kw}x$kh"
# A point of the known window clear of ours.
tx=$((kx + 20)) ty=$((ky + kh - 20))
asu /usr/bin/python3 "$work/kde-input.py" move $((mcx + 218)) $((mcy + 211)) sleep 0.2 click $((mcx + 217)) $((mcy + 211))
sleep 3
echo "after Захват: $(kde "[(w['t'], w['fs']) for w in k.windows()]")"
asu /usr/bin/python3 "$work/kde-input.py" move $((tx + 1)) $ty sleep 0.3 click $tx $ty
sleep 2
echo "after a press on the known window: $(kde "[(w['t'], w['fs']) for w in k.windows()]")"
read -r px py pw ph _ <<<"$(window "Образец текста")"
color=$(kde "k.pixel($((px + 4)), $((py + ph - 5)))" | tr -d '"')
read -r nx ny _ <<<"$(window "Пигмик ver. 5.1")"
echo "the colour is now $color (the known window's is $KNOWN); the main window went from $mx,$my to $nx,$ny"
echo "checked in $((SECONDS - started)) s"
if [ "$color" = $KNOWN ]; then
    [ $PICK_EXPECTED_TO_FAIL = 1 ] && echo "the pick works now: set PICK_EXPECTED_TO_FAIL=0"
    exit 0
fi
[ "$color" = FF7F50 ] || { echo "FAIL: a colour that was nowhere: $color"; exit 1; }
[ "$nx $ny" = "$mx $my" ] || { echo "FAIL: the main window moved"; exit 1; }
if [ $PICK_EXPECTED_TO_FAIL = 1 ]; then
    echo "no pick, as expected for now: the colour and the main window are as they were"
    exit 0
fi
echo "FAIL: no pick"
exit 1
