#!/usr/bin/env bash
# Takes the README's screenshot: the main window and the preview under an Xvfb of its own.
# Usage: scripts/screenshot.sh [OUTPUT.png] (default docs/screenshot.png); needs build/pigmik.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot.png}
XVFB_SCREEN=600x520x24  # tall enough for the centred main window to clear the preview
source tests/e2e/xvfb.sh
start_xvfb
unset QT_QPA_PLATFORM
build/pigmik >/dev/null 2>&1 &
pid=$!
wait_window "Пигмик ver. 5.1" >/dev/null
sleep 0.5
import -window root "$out"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "wrote $out"
