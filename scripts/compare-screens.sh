#!/usr/bin/env bash
# Pictures of what the user sees, compared pixel for pixel between two builds: the main window,
# the preview and About, each under the system's fonts, under a user's aliases for the classic
# faces (tests/fonts/alias.conf) and with real faces of those names installed
# (tests/fonts/renamed.conf.in). Each program runs under an Xvfb of its own.
#
#   scripts/compare-screens.sh shoot PIGMIK DIR     # take the pictures into DIR
#   scripts/compare-screens.sh compare DIR1 DIR2    # exit 1 unless they are pixel-identical
#   scripts/compare-screens.sh PIGMIK1 PIGMIK2      # both: shoot each, then compare
#
# A text field's caret blinks, so each window is taken several times over a second and a half
# and every distinct picture is kept; two sets match when each picture of one is in the other.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
settings=(system alias renamed)

# Prints the FONTCONFIG_FILE for a setting ("" for the system's own), made under $1.
font_config() {  # work-dir setting
    case $2 in
        system) echo "" ;;
        alias) echo "$here/tests/fonts/alias.conf" ;;
        renamed)
            mkdir -p "$1/cache"
            sed "s|@CACHE@|$1/cache|" "$here/tests/fonts/renamed.conf.in" >"$1/renamed.conf"
            echo "$1/renamed.conf"
            ;;
    esac
}

# Takes several pictures of a window into DIR/NAME-N.png, keeping only distinct ones.
shoot_window() {  # window-id dir name
    local n=0 shot
    for i in 1 2 3 4 5 6; do
        shot="$2/$3-tmp.png"
        import -window "$1" "$shot"
        local seen=
        for kept in "$2/$3"-[0-9]*.png; do
            [ -e "$kept" ] || continue
            if [ "$(compare -metric AE "$kept" "$shot" null: 2>&1 || true)" = 0 ]; then
                seen=1
                break
            fi
        done
        if [ -z "$seen" ]; then
            n=$((n + 1))
            mv "$shot" "$2/$3-$n.png"
        fi
        [ "$i" -lt 6 ] && sleep 0.3
    done
    rm -f "$2/$3-tmp.png"
}

shoot_setting() {  # program dir setting
    local program=$1 dir=$2/$3 work
    mkdir -p "$dir"
    work=$(mktemp -d)
    (
        source "$here/tests/e2e/xvfb.sh"
        start_xvfb
        trap 'kill $pid $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null; rm -rf "$work"' EXIT
        unset QT_QPA_PLATFORM
        # A settings file of the run's own: what a user last chose (the contrast readout) would
        # otherwise show in one build's pictures and not in the other's.
        export XDG_CONFIG_HOME=$work/config
        config=$(font_config "$work" "$3")
        if [ -n "$config" ]; then export FONTCONFIG_FILE=$config; else unset FONTCONFIG_FILE; fi
        # The pointer rests where no window is, so that nothing is drawn hovered.
        xdotool mousemove 1270 1010
        "$program" >/dev/null 2>&1 &
        pid=$!
        main=$(wait_window "Пигмик ver. 5.1") || { echo "no main window" >&2; exit 1; }
        preview=$(wait_window "(Form3|Образец текста)") || { echo "no preview" >&2; exit 1; }
        sleep 0.5
        shoot_window "$main" "$dir" main
        shoot_window "$preview" "$dir" preview
        # "Помощь" opens About.
        read -r x y < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$4}
            /Absolute upper-left Y/ {y=$4} END {print x, y}')
        xdotool mousemove $((x + 131)) $((y + 211)) click 1 mousemove 1270 1010
        about=$(wait_window "Пётр Семёнович Кисточкин") || { echo "no About" >&2; exit 1; }
        sleep 0.5
        shoot_window "$about" "$dir" about
    )
}

shoot() {  # program dir
    [ -x "$1" ] || { echo "no program $1" >&2; exit 2; }
    mkdir -p "$2"
    for s in "${settings[@]}"; do shoot_setting "$1" "$2" "$s"; done
}

# True when every picture of set A is in set B.
within() {  # dir-a dir-b name
    local a b found
    for a in "$1/$3"-[0-9]*.png; do
        found=
        for b in "$2/$3"-[0-9]*.png; do
            if [ "$(compare -metric AE "$a" "$b" null: 2>&1 || true)" = 0 ]; then
                found=1
                break
            fi
        done
        [ -n "$found" ] || return 1
    done
}

compare_dirs() {  # dir1 dir2
    local failed=0 s w
    for s in "${settings[@]}"; do
        for w in main preview about; do
            if ! ls "$1/$s/$w"-[0-9]*.png >/dev/null 2>&1 || ! ls "$2/$s/$w"-[0-9]*.png \
                >/dev/null 2>&1; then
                echo "$s/$w: missing pictures"
                failed=1
            elif within "$1/$s" "$2/$s" "$w" && within "$2/$s" "$1/$s" "$w"; then
                echo "$s/$w: identical"
            else
                echo "$s/$w: DIFFERENT"
                failed=1
            fi
        done
    done
    return $failed
}

case ${1:-} in
    shoot) shoot "$2" "$3" ;;
    compare) compare_dirs "$2" "$3" ;;
    *)
        [ $# -eq 2 ] || { sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
        out=$(mktemp -d)
        shoot "$1" "$out/1"
        shoot "$2" "$out/2"
        compare_dirs "$out/1" "$out/2"
        ;;
esac
