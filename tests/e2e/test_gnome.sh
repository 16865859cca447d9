#!/usr/bin/env bash
# The real program native on a real headless GNOME Shell 43 (mutter, xdg-desktop-portal-gnome),
# driven by real seat input: the preview starts clear of the main window; "Захват" asks the portal
# (the desktop's one-time question answered "Allow"), a press on the snapshot picks the colour of
# another program's window, Escape changes nothing, and after each capture the main window is
# where the user left it; the preview is moved and resized by the compositor under the pointer;
# with no portal at all a message says why. One session for all of it.
set -euo pipefail
program=$1
TESTS=$(cd "$(dirname "$0")" && pwd)
DESKTOPS=$TESTS/desktops
KNOWN=C02A6E      # the other program's window
BACKGROUND=3A7BD5 # the desktop

missing=()
for tool in gnome-shell Xwayland pipewire dbus-daemon gdbus gsettings setpriv convert; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
for file in /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-gnome \
    /usr/libexec/xdg-desktop-portal-gtk; do
    [ -x "$file" ] || missing+=("$file")
done
/usr/bin/python3 -c 'import dbus, gi; gi.require_version("Gtk", "3.0")' 2>/dev/null ||
    missing+=("python3-dbus gir1.2-gtk-3.0")
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 || missing+=("qt6-wayland")
if [ ${#missing[@]} -gt 0 ] || [ "$(id -u)" -ne 0 ]; then
    echo "missing for the GNOME session: ${missing[*]} $([ "$(id -u)" -ne 0 ] && echo '(needs root)')"
    [ -n "${CI:-}" ] && exit 1 # CI installs them and runs as root: a fault there, not a skip
    exit 77
fi

work=$(mktemp -d /tmp/pigmik-gnome.XXXXXX)
chmod 755 "$work"
S=$work/session
cleanup() {
    bash "$DESKTOPS/stop-session.sh" "$S" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
fail() {
    echo "FAIL: $*" >&2
    [ -n "${GNOME_FAIL_SHOT:-}" ] && shot "$GNOME_FAIL_SHOT" 0 0 1280 1024
    for log in "$S"/*.log; do
        echo "--- $(basename "$log")"
        tail -n 15 "$log"
    done
    exit 1
}

# The session's user (nobody) may not be able to read the build or source folders.
cp "$program" "$work/pigmik"
cp "$DESKTOPS/known-window.py" "$DESKTOPS/gnome-input.py" "$work/"
chmod 755 "$work"/pigmik "$work"/*.py
started=$SECONDS
bash "$DESKTOPS/gnome-session.sh" "$S" >"$work/start.log" 2>&1 || { cat "$work/start.log"; fail "no session"; }
echo "session up in $((SECONDS - started)) s"
source "$S/session.env"

shell_eval() { # prints the value of a JavaScript expression inside the shell
    local out
    out=$(asu gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.gnome.Shell.Eval "$1") || return 1
    [[ $out == "(true, '"* ]] || return 1
    out=${out#"(true, '"}
    out=${out%"')"}
    out=${out#\"}
    printf '%s\n' "${out%\"}"
}
# "x y width height flags" of a window's frame by its title; flags: min, focus, full.
window_rect() {
    local r
    r=$(shell_eval "(() => { const w = global.get_window_actors().map(a => a.meta_window).find(w => w.get_title() === '$1'); if (!w) return ''; const r = w.get_frame_rect(); return [r.x, r.y, r.width, r.height, (w.minimized ? 'min' : '') + (w.has_focus() ? 'focus' : '') + (w.is_fullscreen() ? 'full' : '')].join(' '); })()") || return 1
    [ -n "$r" ] && echo "$r"
}
rect_of() {
    local r
    r=$(window_rect "$1") || fail "no window $1"
    read -r RX RY RW RH RF <<<"$r"
}
wait_for() { # wait_for SECONDS WHAT COMMAND...
    local seconds=$1 what=$2 deadline
    shift 2
    deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -ge $deadline ] && fail "timed out waiting for $what"
        sleep 0.1
    done
}
settle() { # waits until a window holds still
    local last="" now
    for _ in $(seq 40); do
        now=$(window_rect "$1" || true)
        [ -n "$now" ] && [ "$now" = "$last" ] && return 0
        last=$now
        sleep 0.25
    done
    fail "$1 does not hold still: $last"
}
inp() { asu /usr/bin/python3 "$work/gnome-input.py" "$@" || fail "input: $*"; }
shot() { # shot FILE X Y W H: the shell's own screenshot of an area
    asu gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell/Screenshot \
        --method org.gnome.Shell.Screenshot.ScreenshotArea "$2" "$3" "$4" "$5" false "$S/out/shot.png" \
        >/dev/null && cp "$S/out/shot.png" "$1"
}
pixel() { # RRGGBB of the screen at X Y
    shot "$work/pixel.png" "$1" "$2" 1 1 || return 1
    convert "$work/pixel.png" -format '%[hex:p{0,0}]' info: | cut -c1-6
}
overlap() { # overlap "x y w h" "x y w h"
    local a b
    read -r -a a <<<"$1"
    read -r -a b <<<"$2"
    [ "${a[0]}" -lt $((b[0] + b[2])) ] && [ "${b[0]}" -lt $((a[0] + a[2])) ] &&
        [ "${a[1]}" -lt $((b[1] + b[3])) ] && [ "${b[1]}" -lt $((a[1] + a[3])) ]
}

MAIN="Пигмик ver. 5.1"
PREVIEW="Образец текста"
CAPTURE="Захват цвета с экрана"
# The main window's content sits under the toolkit's own title bar (3 px border, 30 px title).
capture_button=(220 241)

# The colour now shown: the preview's background is the current colour.
preview_color() {
    rect_of "$PREVIEW"
    [[ $RF != *min* ]] || fail "the preview stays minimised"
    pixel $((RX + 4)) $((RY + RH - 5))
}
is_full_screen() { [[ $(window_rect "$CAPTURE") == "0 0 1280 1024 "*full* ]]; }
no_capture_window() { ! window_rect "$CAPTURE"; }
main_back_at() { # the main window shown (not minimised) at X Y
    local r
    r=$(window_rect "$MAIN") || return 1
    [[ $r == "$1 $2 "* ]] && [[ $r != *min* ]]
}
capture() {
    settle "$MAIN"
    rect_of "$MAIN"
    inp click $((RX + capture_button[0])) $((RY + capture_button[1]))
}
modal_shown() { [ "$(shell_eval 'Main.modalCount')" -gt 0 ]; }

echo "1. both windows come up, the preview clear of the main window"
asu env QT_QPA_PLATFORM=wayland "$work/pigmik" >"$S/pigmik.log" 2>&1 </dev/null &
wait_for 30 "the main window" window_rect "$MAIN"
wait_for 10 "the preview" window_rect "$PREVIEW"
settle "$MAIN"
settle "$PREVIEW"
main=$(window_rect "$MAIN")
preview=$(window_rect "$PREVIEW")
overlap "$main" "$preview" && fail "the preview ($preview) covers the main window ($main)"

echo "2. another program's window to pick from; the main window moved by its title bar"
asu env GDK_BACKEND=wayland /usr/bin/python3 "$work/known-window.py" $KNOWN 300 200 \
    >"$S/known.log" 2>&1 </dev/null &
known_pid=$!
wait_for 20 "the known window" window_rect "known $KNOWN"
settle "known $KNOWN"
rect_of "$MAIN"
inp move $((RX + 150)) $((RY + 12)) sleep 0.2 down $((RX + 150)) $((RY + 12)) \
    move $((RX + 200)) $((RY + 80)) move $((RX + 350)) $((RY + 402)) sleep 0.2 \
    up $((RX + 350)) $((RY + 402))
settle "$MAIN"
rect_of "$MAIN"
mx=$RX my=$RY
[ "$mx $my" != "$(cut -d' ' -f1,2 <<<"$main")" ] || fail "the main window did not move from $main"
# A point of the known window that none of ours covers.
rect_of "known $KNOWN"
kx=$((RX + RW / 2)) ky=$((RY + RH / 2))
for w in "$MAIN" "$PREVIEW"; do
    overlap "$kx $ky 1 1" "$(window_rect "$w")" && fail "$w covers the known window at $kx,$ky"
done
[ "$(pixel $kx $ky)" = $KNOWN ] || fail "the known window shows $(pixel $kx $ky) at $kx,$ky"

echo "3. Захват: the desktop asks once, Allow; a press picks the other window's colour"
capture
wait_for 20 "the desktop's question" modal_shown
sleep 0.5
inp key ff09 sleep 0.2 key ff0d # Tab to "Allow", Return
wait_for 20 "the full-screen snapshot" is_full_screen
sleep 0.5
inp move $((kx + 1)) $ky sleep 0.2 click $kx $ky
wait_for 10 "the snapshot to go" no_capture_window
wait_for 10 "the main window where it was ($mx,$my)" main_back_at $mx $my
c=$(preview_color)
[ "$c" = $KNOWN ] || fail "picked $c, not $KNOWN"

echo "4. Escape changes nothing; the main window stays where it was"
capture
wait_for 20 "the full-screen snapshot" is_full_screen
sleep 0.3
inp key ff1b
wait_for 10 "the snapshot to go" no_capture_window
wait_for 10 "the main window where it was ($mx,$my)" main_back_at $mx $my
c=$(preview_color)
[ "$c" = $KNOWN ] || fail "Escape changed the colour to $c"

echo "5. a pick from the desktop itself"
capture
wait_for 20 "the full-screen snapshot" is_full_screen
sleep 0.3
inp move 1201 1001 sleep 0.2 click 1200 1000
wait_for 10 "the snapshot to go" no_capture_window
wait_for 10 "the main window where it was ($mx,$my)" main_back_at $mx $my
c=$(preview_color)
[ "$c" = $BACKGROUND ] || fail "picked $c from the desktop, not $BACKGROUND"

echo "6. the preview moves and resizes under the pointer"
within() { local d=$(($1 - $2)); [ ${d#-} -le "$3" ]; }
settle "$PREVIEW"
rect_of "$PREVIEW"
px=$RX py=$RY pw=$RW ph=$RH
sx=$((px + 6)) sy=$((py + ph / 2))
overlap "$sx $sy 1 1" "$(window_rect "$MAIN")" && fail "the main window covers the preview's sample"
inp move $sx $sy sleep 0.2 down $sx $sy move $((sx + 40)) $((sy + 40)) \
    move $((sx + 150)) $((sy + 120)) sleep 0.3 up $((sx + 150)) $((sy + 120))
settle "$PREVIEW"
rect_of "$PREVIEW"
within $RX $((px + 150)) 6 && within $RY $((py + 120)) 6 ||
    fail "the preview went from $px,$py to $RX,$RY after a drag by +150,+120"
[ "$RW $RH" = "$pw $ph" ] || fail "a move changed the size to ${RW}x$RH"
nx=$RX ny=$RY
gx=$((nx + pw - 4)) gy=$((ny + ph - 4))
inp move $gx $gy sleep 0.2 down $gx $gy move $((gx + 40)) $((gy + 20)) \
    move $((gx + 120)) $((gy + 60)) sleep 0.3 up $((gx + 120)) $((gy + 60))
settle "$PREVIEW"
rect_of "$PREVIEW"
within $RW $((pw + 120)) 6 && within $RH $((ph + 60)) 6 ||
    fail "the preview is ${RW}x$RH after a resize by +120,+60 from ${pw}x$ph"
[ "$RX $RY" = "$nx $ny" ] || fail "a resize moved the preview to $RX,$RY"

echo "7. no portal: the main window comes back and a message says why"
kill $known_pid # nothing of another colour behind the preview
rm -f "$S"/services/org.freedesktop.portal.Desktop.service
asu dbus-send --session --dest=org.freedesktop.DBus --type=method_call /org/freedesktop/DBus \
    org.freedesktop.DBus.ReloadConfig
for pid in $(pgrep -f '^/usr/libexec/xdg-desktop-portal$'); do
    tr '\0' '\n' <"/proc/$pid/environ" | grep -qx "XDG_RUNTIME_DIR=$S/run" && kill "$pid"
done
sleep 0.5
capture
wait_for 20 "the message" window_rect "Пигмик"
wait_for 5 "the preview's return" window_rect "$PREVIEW"
rect_of "$MAIN"
[[ $RF != *min* ]] || fail "the main window stays minimised under the message"
c=$(preview_color)
[ "$c" = $BACKGROUND ] || fail "a failed capture changed the colour to $c"

pgrep -f "$work/pigmik" >/dev/null || fail "the program has quit"
[ -n "${GNOME_END_SHOT:-}" ] && shot "$GNOME_END_SHOT" 0 0 1280 1024
echo "all GNOME checks passed in $((SECONDS - started)) s"
