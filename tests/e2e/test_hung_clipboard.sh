#!/usr/bin/env bash
# A paste while another program holds the clipboard and never answers: the program pastes
# nothing, does not crash, and answers again after one clipboard time-out (five seconds), by
# every way of pasting: Ctrl+V and the edit menu, in the sample and in a value field.
set -euo pipefail
program=$1
xhang=$3
source "$(dirname "$0")/xvfb.sh"
start_xvfb
unset QT_QPA_PLATFORM

"$program" &
pid=$!
hang_pid=""
trap 'kill $pid $hang_pid 2>/dev/null || true; kill $XVFB_PID 2>/dev/null || true; wait 2>/dev/null || true' EXIT
main=$(wait_window "Пигмик ver. 5.1") || { echo "main window never appeared"; exit 1; }
preview=$(wait_window "Образец текста") || { echo "preview window never appeared"; exit 1; }

# How long the program was away is seen on the screen: after the paste a click on "палитра"
# (or the edit menu itself) changes a pixel once the program has caught up. (A selection request
# would not tell: the toolkit answers those while it waits on the clipboard.)
origin() { xdotool getwindowgeometry --shell "$1" | awk -F= '/^[XY]=/ {printf "%s ", $2}'; }
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n 1 | awk '{print $3}'; }
read -r main_x main_y <<<"$(origin "$main")"
read -r preview_x preview_y <<<"$(origin "$preview")"
palette_option=(222 27)
grid_option=(46 27)
view=($((main_x + 134)) $((main_y + 85)))
# Milliseconds from $1 (date +%s%N) until the pixel at $2 $3 is no longer $4; nothing after 30 s.
changed_ms() {
    local since=$1 x=$2 y=$3 was=$4
    for _ in $(seq 1 600); do
        if [ "$(pixel "$x" "$y")" != "$was" ]; then
            echo $((($(date +%s%N) - since) / 1000000))
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# One time-out is five seconds; two or more (what the toolkit's own paste costs) exceed this.
limit_ms=8500

# Where each paste happens: a window and a point in it.
declare -A target=([sample]="$preview 40 20" [hex]="$main 103 155")

paste_with() {
    local where=$1 how=$2 window x y at_x at_y before since took
    read -r window x y <<<"${target[$where]}"
    if [ "$window" = "$main" ]; then at_x=$((main_x + x)); at_y=$((main_y + y)); else
        at_x=$((preview_x + x)); at_y=$((preview_y + y)); fi
    xdotool mousemove --window "$window" "$x" "$y" click 1
    sleep 0.3
    "$xhang" >"$BASH_TMP/owner" &
    hang_pid=$!
    for _ in $(seq 1 100); do grep -q owner "$BASH_TMP/owner" 2>/dev/null && break; sleep 0.05; done
    case $how in
        keys)
            before=$(pixel "${view[@]}")
            since=$(date +%s%N)
            xdotool key ctrl+v mousemove --window "$main" "${palette_option[@]}" click 1
            took=$(changed_ms "$since" "${view[@]}" "$before") || took=timeout
            xdotool mousemove --window "$main" "${grid_option[@]}" click 1
            ;;
        menu)
            before=$(pixel $((at_x + 30)) $((at_y + 12)))
            since=$(date +%s%N)
            xdotool click 3
            took=$(changed_ms "$since" $((at_x + 30)) $((at_y + 12)) "$before") || took=timeout
            xdotool key Escape
            ;;
    esac
    kill -0 $pid 2>/dev/null || { echo "$where by $how: the program died"; exit 1; }
    kill $hang_pid 2>/dev/null || true
    wait $hang_pid 2>/dev/null || true
    hang_pid=""
    echo "$where by $how: answered after $took ms"
    [ "$took" != timeout ] && [ "$took" -le $limit_ms ] || { echo "$where by $how: frozen"; exit 1; }
    sleep 0.3
}

BASH_TMP=$(mktemp -d)
for where in sample hex; do
    for how in keys menu; do paste_with "$where" "$how"; done
done
kill -0 $pid || { echo "the program died"; exit 1; }
rm -rf "$BASH_TMP"
