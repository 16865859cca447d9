#!/usr/bin/env bash
# The command line of the real program. --help, --version and every mistake answer at once, the
# same with and without a display, and never open a window. "pigmik --pick" on X11 shows the
# capture window and nothing else, prints the colour of the pixel pressed (or picked with the
# keys) in each of the four forms and leaves the clipboard alone; Escape, or the window closed
# from outside, prints nothing; without a display, it says so; with
# --copy the colour is on the clipboard when the program has answered, and stays there until
# another program takes the clipboard. Against a stand-in desktop portal: the compositor's colour
# is printed, a cancel in the portal prints nothing, and a portal that refuses, quits or is not
# there at all is named on standard error.
set -euo pipefail
program=$1
xclose=$2
source "$(dirname "$0")/xvfb.sh"
start_xvfb
unset QT_QPA_PLATFORM
work=$(mktemp -d /tmp/pigmik-command-line.XXXXXX)
chmod 700 "$work"
export XDG_RUNTIME_DIR=$work
cp "$program" "$work/pigmik"
pigmik=$work/pigmik
watcher="" pid="" holder="" server="" bus="" portal=""
# The part that serves the clipboard is found by the program's path, which is this test's own.
serving() { pgrep -f "^$pigmik --pick"; }
trap 'kill $watcher $pid $holder $server $bus $portal $(serving) 2>/dev/null || true
      kill $XVFB_PID 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

usage='Использование: pigmik [--pick [--format ФОРМА] [--copy]]
Пигмик — подбор цвета для веб-страниц и программ.
Без параметров открывает главное окно.

  --pick           взять цвет с экрана и напечатать его, не открывая главного
                   окна: нажатие кнопки мыши, Пробел или Enter берёт цвет,
                   Escape отменяет
  --format ФОРМА   в каком виде напечатать цвет:
                     hex      шесть шестнадцатеричных цифр RRGGBB
                              (по умолчанию)
                     decimal  десятичное значение, синий в старшем байте
                     web      английское название цвета
                     ru       русское название цвета
                   у цвета без названия печатается пустая строка
  --copy           положить напечатанный текст и в буфер обмена
  -h, --help       показать эту справку и выйти
  --version        показать версию и выйти

Код возврата: 0 — цвет взят; 1 — захват отменён или невозможен;
2 — ошибка в параметрах.'
see_help='. Справка: pigmik --help'
forms='hex, decimal, web или ru.'

# Every window created on the display from here on is logged.
xev -root -event substructure >"$work/windows.log" 2>&1 &
watcher=$!
# A window of another program shows when the log is being written (the watcher may still be
# starting when the first one comes and goes).
for _ in $(seq 10); do
    xmessage -timeout 1 "ready" >/dev/null 2>&1
    grep -q CreateNotify "$work/windows.log" && break
done
grep -q CreateNotify "$work/windows.log" || fail "the window log stays empty"
windows_before=$(grep -c CreateNotify "$work/windows.log")

# arguments | status | standard output (usage, version or nothing) | standard error (empty:
# nothing at all)
cases=(
    "--help|0|usage|"
    "-h|0|usage|"
    "--version|0|version|"
    "--pick --help|0|usage|"
    "--version --pick|0|version|"
    "--colour|2||Пигмик: неизвестный параметр «--colour»$see_help"
    "-p|2||Пигмик: неизвестный параметр «-p»$see_help"
    "--pick --help=x|2||Пигмик: неизвестный параметр «--help=x»$see_help"
    "white|2||Пигмик: лишний аргумент «white»$see_help"
    "--help -|2||Пигмик: лишний аргумент «-»$see_help"
    "--pick --format rgb|2||Пигмик: неизвестная форма «rgb» для --format: нужна $forms"
    "--pick --format=HEX|2||Пигмик: неизвестная форма «HEX» для --format: нужна $forms"
    "--pick --format|2||Пигмик: после --format нужна форма: $forms"
    "--copy|2||Пигмик: параметр «--copy» действует только вместе с --pick."
    "--format web|2||Пигмик: параметр «--format» действует только вместе с --pick."
)
for case in "${cases[@]}"; do
    IFS='|' read -r args status out err <<<"$case"
    # shellcheck disable=SC2206
    argv=($args)
    for display in none x11; do
        got_status=0
        if [ $display = none ]; then
            env -u DISPLAY -u WAYLAND_DISPLAY "$pigmik" "${argv[@]}" >"$work/out" 2>"$work/err" ||
                got_status=$?
        else
            timeout 20 "$pigmik" "${argv[@]}" >"$work/out" 2>"$work/err" || got_status=$?
        fi
        [ "$got_status" = "$status" ] || fail "pigmik $args ($display): status $got_status, not $status"
        case $out in
            usage) printf '%s\n' "$usage" >"$work/want" ;;
            version) printf '%s\n' "Пигмик ver. 5.1" >"$work/want" ;;
            *) : >"$work/want" ;;
        esac
        cmp -s "$work/out" "$work/want" ||
            fail "pigmik $args ($display): standard output differs:$(diff "$work/want" "$work/out")"
        if [ -n "$err" ]; then printf '%s\n' "$err" >"$work/want"; else : >"$work/want"; fi
        cmp -s "$work/err" "$work/want" ||
            fail "pigmik $args ($display): standard error differs:$(diff "$work/want" "$work/err")"
    done
done
sleep 0.3
[ "$(grep -c CreateNotify "$work/windows.log")" = "$windows_before" ] ||
    fail "the options opened a window: $(grep CreateNotify "$work/windows.log" | tail -n 2)"
echo "options: ${#cases[@]} cases, each with and without a display, no window"

# The desktop: vertical stripes one pixel wide, coral on even columns, 204080 (no name) on odd ones.
printf '#define stripes_width 2\n#define stripes_height 1\nstatic char stripes_bits[] = {\n  0x01, };\n' \
    >"$work/stripes.xbm"
xsetroot -bitmap "$work/stripes.xbm" -fg '#FF7F50' -bg '#204080'
import -window root -crop 2x1+600+400 -depth 8 txt:- | grep -q '1,0: .*#204080' ||
    fail "the desktop is not striped"

# Starts "pigmik --pick ARGS..." and waits for its capture window.
start_pick() {
    "$pigmik" --pick "$@" >"$work/out" 2>"$work/err" &
    pid=$!
    capture=$(wait_window "Захват цвета с экрана") || fail "pigmik --pick $*: no capture window"
}
# finish_pick STATUS OUTPUT WHAT: the program ends with that status, that line (none when
# OUTPUT is "-") on standard output and nothing on standard error.
finish_pick() {
    local status=0
    wait_exit $pid
    kill -0 $pid 2>/dev/null && fail "$3: still running"
    wait $pid || status=$?
    pid=""
    [ "$status" = "$1" ] || fail "$3: status $status, not $1 ($(cat "$work/err"))"
    if [ "$2" = "-" ]; then : >"$work/want"; else printf '%s\n' "$2" >"$work/want"; fi
    cmp -s "$work/out" "$work/want" || fail "$3: printed '$(cat "$work/out")', not '$2'"
    [ ! -s "$work/err" ] || fail "$3: standard error has $(cat "$work/err")"
}
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }

# Another program holds the clipboard; a pick without --copy leaves it there.
printf 'before' | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
holder=$!
for _ in $(seq 100); do [ "$(clipboard)" = before ] && break; sleep 0.05; done

echo "1. a press prints RRGGBB; nothing but the capture window shows"
start_pick
xwininfo -id "$capture" | grep -q -- "-geometry 1280x1024+0+0" || fail "the capture window does not cover the screen"
for other in "Пигмик ver. 5.1" "Образец текста"; do
    xdotool search --name "^$other\$" >/dev/null && fail "--pick made the window $other"
done
xdotool mousemove 600 400 click 1
finish_pick 0 FF7F50 "a press"
[ "$(clipboard)" = before ] || fail "a pick without --copy changed the clipboard to '$(clipboard)'"

echo "2. decimal, by the right button on the next column"
start_pick --format decimal
xdotool mousemove 601 400 click 3
finish_pick 0 8405024 "decimal"

echo "3. web, with the keys: one column right of an odd one, then Space"
start_pick --format web
xdotool mousemove 601 400 sleep 0.3 key Right sleep 0.2 key space
finish_pick 0 coral "the keys"

echo "4. ru, with Shift+Left (ten columns) and Enter"
start_pick --format=ru
xdotool mousemove 611 400 sleep 0.3 key shift+Left sleep 0.2 key Left sleep 0.2 key Return
finish_pick 0 коралл "ru by the keys"

echo "5. a colour without a name prints an empty line"
start_pick --format ru
xdotool mousemove 603 400 click 2
finish_pick 0 "" "no name"

echo "6. Escape prints nothing"
start_pick --format hex
xdotool mousemove 600 400 sleep 0.3 key Escape
finish_pick 1 - "Escape"
[ "$(grep -c CreateNotify "$work/windows.log")" -gt "$windows_before" ] ||
    fail "the window log missed the capture windows"

echo "7. the capture window closed from outside prints nothing"
start_pick
"$xclose" "$capture"
finish_pick 1 - "closed from outside"

echo "8. no display: one line says so"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$pigmik" --pick --format web >"$work/out" 2>"$work/err" ||
    status=$?
[ "$status" = 1 ] && [ ! -s "$work/out" ] &&
    [ "$(cat "$work/err")" = "Пигмик: не удалось открыть дисплей: переменная DISPLAY не задана." ] ||
    fail "--pick without a display: status $status, printed '$(cat "$work/out")', said '$(cat "$work/err")'"

echo "9. --copy: the caller is answered, the colour stays on the clipboard"
( status=0; printed=$("$pigmik" --pick --format hex --copy 2>"$work/err") || status=$?
  printf '%s %s\n' "$status" "$printed" >"$work/answer" ) &
pid=$!
wait_window "Захват цвета с экрана" >/dev/null || fail "--copy: no capture window"
xdotool mousemove 601 400 click 1
wait_exit $pid
kill -0 $pid 2>/dev/null && fail "--copy: the caller is still waiting"
wait $pid
pid=""
[ "$(cat "$work/answer")" = "0 204080" ] || fail "--copy answered '$(cat "$work/answer")'"
[ ! -s "$work/err" ] || fail "--copy: standard error has $(cat "$work/err")"
[ "$(clipboard)" = 204080 ] || fail "--copy left '$(clipboard)' on the clipboard"
wait $holder 2>/dev/null || true  # the earlier owner has let go
holder=""
server=$(serving) || fail "--copy: nothing serves the clipboard"
sleep 0.5
[ "$(clipboard)" = 204080 ] || fail "--copy: the clipboard lost the colour"
printf 'after' | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
holder=$!
wait_exit "$server"
kill -0 "$server" 2>/dev/null && fail "--copy: still serving after another program took the clipboard"
[ "$(clipboard)" = after ] || fail "the clipboard holds '$(clipboard)', not the other program's text"

echo "10. the desktop portal's answers (no display: the portal takes the snapshot or the colour)"
# A bus of the test's own, without service activation: no real portal can start on it.
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:path=$work/bus</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=1 >"$work/bus.address" \
    2>/dev/null &
bus=$!
for _ in $(seq 100); do [ -s "$work/bus.address" ] && break; sleep 0.05; done
address=$(head -n 1 "$work/bus.address")
[ -n "$address" ] || fail "the test's bus did not start"
# portal_pick SCENARIO ARG STATUS OUTPUT ERROR [FORMAT]: with the stand-in portal playing
# SCENARIO (none: no portal at all), "pigmik --pick" ends with STATUS, OUTPUT on standard output
# ("-": nothing) and ERROR on standard error ("-": nothing).
portal_pick() {
    local status=0
    if [ "$1" != none ]; then
        : >"$work/portal.out"
        DBUS_SESSION_BUS_ADDRESS=$address /usr/bin/python3 "$(dirname "$0")/../support/fake_portal.py" \
            "$work/portal.log" "$1" "$2" >"$work/portal.out" &
        portal=$!
        for _ in $(seq 100); do grep -q ready "$work/portal.out" && break; sleep 0.05; done
        grep -q ready "$work/portal.out" || fail "the stand-in portal did not start"
    fi
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_SESSION_TYPE=wayland \
        DBUS_SESSION_BUS_ADDRESS="$address" timeout 60 "$pigmik" --pick ${6:+--format $6} \
        >"$work/out" 2>"$work/err" || status=$?
    if [ -n "$portal" ]; then kill $portal 2>/dev/null || true; wait $portal 2>/dev/null || true; fi
    portal=""
    [ "$status" = "$3" ] || fail "portal $1: status $status, not $3 ($(cat "$work/err"))"
    if [ "$4" = "-" ]; then : >"$work/want"; else printf '%s\n' "$4" >"$work/want"; fi
    cmp -s "$work/out" "$work/want" || fail "portal $1: printed '$(cat "$work/out")', not '$4'"
    if [ "$5" = "-" ]; then : >"$work/want"; else printf '%s\n' "$5" >"$work/want"; fi
    cmp -s "$work/err" "$work/want" || fail "portal $1: said '$(cat "$work/err")', not '$5'"
}
# Coral as the portal's three doubles.
portal_pick refuse 1,0.498,0.3137 0 коралл - ru
portal_pick missing 0.1255,0.251,0.502 0 8405024 - decimal
portal_pick cancel "" 1 - -
portal_pick error "" 1 - "Захват недоступен: портал рабочего стола отказал."
portal_pick vanish "" 1 - "Захват прерван: портал рабочего стола закрылся."
portal_pick none "" 1 - "Захват недоступен: в сеансе нет портала рабочего стола."
echo "command line checked"
