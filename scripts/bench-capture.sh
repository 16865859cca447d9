#!/usr/bin/env bash
# Screen capture at three screen sizes: latency from the click on "Захват" to the capture window
# drawn, peak memory, memory after the pick, how long a pick made at once takes to be answered,
# and (second row of each size) the same while a clipboard manager asks for the snapshot as PNG
# the moment the program takes the clipboard. The root window is noise, the worst case for PNG.
# Each size runs on an Xvfb of its own; medians of RUNS runs.
# The last rows take the Wayland road: the program as a Wayland-session client asks the desktop
# portal (the tests' stand-in, on a private bus) and gets a 4K PNG of noise, then of a flat
# desktop; latency counts from the portal's answer to the capture window drawn.
# Usage: scripts/bench-capture.sh [RUNS] (default 5). Needs build-bench/ (scripts/bench.sh);
# PIGMIK=path/to/pigmik measures another build of the program (an older one, to compare);
# SIZES="3840x2160" limits the X11 rows to those screens ("" for the portal rows alone).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
build=${BUILD_DIR:-build-bench}
probe=$build/bench/capture_probe
program=${PIGMIK:-$build/pigmik}
for c in "$probe" "$program"; do
    [ -x "$c" ] || { echo "missing $c" >&2; exit 1; }
done
source tests/e2e/xvfb.sh
unset QT_QPA_PLATFORM
export NO_AT_BRIDGE=1

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

printf '%-10s %-8s %11s %9s %9s %8s %8s %7s\n' screen manager "latency ms" "peak MB" "after MB" \
    "pick ms" "PNG ms" "PNG MB"
for size in ${SIZES-1280x1024 3840x2160 7680x4320}; do
    (
        XVFB_SCREEN=${size}x24 start_xvfb
        for mode in "" --png; do
            columns=("" "" "" "" "" "")
            for ((i = 0; i < runs; i++)); do
                read -r -a figures < <("$probe" $mode "$program" 2>/dev/null)
                for c in 0 1 2 3 4 5; do columns[c]+="${figures[c]} "; done
            done
            printf '%-10s %-8s' "$size" "$([ -n "$mode" ] && echo PNG || echo none)"
            for c in 0 1 2 3 4 5; do
                printf ' %9.1f' "$(tr ' ' '\n' <<<"${columns[c]}" | grep . | median)"
            done
            printf '\n'
        done
    )
done
# A 3840x2160 PNG: random bytes (the slowest to decode), or flat colour in a few bands.
write_png() {
    python3 - "$1" "$2" <<'PY'
import os, struct, sys, zlib
path, kind = sys.argv[1], sys.argv[2]
w, h = 3840, 2160
if kind == "noise":
    rows = b"".join(b"\0" + os.urandom(w * 3) for _ in range(h))
else:
    band = [bytes([(x * 37) % 256, 0x40, 0x80]) * w for x in range(8)]
    rows = b"".join(b"\0" + band[(y // 270) % 8] for y in range(h))
def chunk(t, d):
    return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
with open(path, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))
PY
}
(
    XVFB_SCREEN=3840x2160x24 start_xvfb
    work=$(mktemp -d /tmp/pigmik-bench.XXXXXX)
    bus="" portal=""
    trap 'kill $bus $portal $XVFB_PID 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
    printf '%s\n' '<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"' \
        ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">' \
        "<busconfig><type>session</type><listen>unix:path=$work/bus</listen>" \
        '<auth>EXTERNAL</auth><policy context="default"><allow send_destination="*"' \
        'eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy></busconfig>' \
        >"$work/bus.conf"
    dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=1 >"$work/address" \
        2>/dev/null &
    bus=$!
    for _ in $(seq 100); do [ -s "$work/address" ] && break; sleep 0.05; done
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/address")
    export DBUS_SESSION_BUS_ADDRESS XDG_SESSION_TYPE=wayland
    for kind in noise flat; do
        write_png "$work/$kind.png" $kind
        ANSWERED_AT="$work/answered" /usr/bin/python3 tests/support/fake_portal.py "$work/calls" \
            snapshot "$work/$kind.png" >"$work/ready" &
        portal=$!
        for _ in $(seq 100); do grep -q ready "$work/ready" && break; sleep 0.05; done
        columns=("" "" "" "" "" "")
        for ((i = 0; i < runs; i++)); do
            read -r -a figures < <("$probe" --since "$work/answered" "$program" 2>/dev/null)
            for c in 0 1 2 3 4 5; do columns[c]+="${figures[c]:-} "; done
        done
        kill $portal
        wait $portal 2>/dev/null || true
        printf '%-10s %-8s' "portal" "$kind"
        for c in 0 1 2 3 4 5; do
            printf ' %9.1f' "$(tr ' ' '\n' <<<"${columns[c]}" | grep . | median)"
        done
        printf '\n'
    done
)
printf 'medians of %d runs; X11 latency includes the 500 ms hide timer; the portal rows count\n' "$runs"
printf 'from the stand-in portal'"'"'s answer (a 3840x2160 PNG) to the capture window drawn\n'
