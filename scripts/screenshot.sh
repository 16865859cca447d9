#!/usr/bin/env bash
# Takes the README's screenshots under an Xvfb of its own; needs build/pigmik.
#   scripts/screenshot.sh [OUTPUT.png]             the main window and the preview
#                                                  (default docs/screenshot.png)
#   scripts/screenshot.sh --contrast [OUTPUT.png]  the preview alone, its contrast readout on,
#                                                  grey 767676 text on white
#                                                  (default docs/contrast.png)
set -euo pipefail
cd "$(dirname "$0")/.."
contrast=
if [ "${1:-}" = --contrast ]; then
    contrast=1
    shift
fi
out=${1:-docs/$([ -n "$contrast" ] && echo contrast || echo screenshot).png}
XVFB_SCREEN=600x520x24  # tall enough for the centred main window to clear the preview
source tests/e2e/xvfb.sh
start_xvfb
unset QT_QPA_PLATFORM
# Settings of the run's own, so that the pictures show the program as a new user first sees it.
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
if [ -n "$contrast" ]; then
    mkdir -p "$XDG_CONFIG_HOME/pigmik"
    printf '[preview]\ncontrast=true\n' >"$XDG_CONFIG_HOME/pigmik/pigmik.conf"
fi
build/pigmik >/dev/null 2>&1 &
pid=$!
main=$(wait_window "Пигмик ver. 5.1")
if [ -n "$contrast" ]; then
    preview=$(wait_window "Образец текста")
    read -r x y < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$4}
        /Absolute upper-left Y/ {y=$4} END {print x, y}')
    # "Фон" (already chosen), then "Текст": each colour typed into the hexadecimal field.
    for step in "340 FFFFFF" "283 767676"; do
        read -r button hex <<<"$step"
        xdotool mousemove $((x + button)) $((y + 211)) click 1
        xdotool mousemove $((x + 103)) $((y + 155)) click 1 key ctrl+a type "$hex"
        xdotool key Return
        sleep 0.2
    done
    xdotool mousemove 590 510
    sleep 0.5
    import -window "$preview" "$out"
else
    sleep 0.5
    import -window root "$out"
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
rm -rf "$XDG_CONFIG_HOME"
echo "wrote $out"
