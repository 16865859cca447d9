#!/usr/bin/env bash
# Runs a QtTest program on the xcb platform under an Xvfb of its own: with-xvfb.sh PROGRAM [ARGS].
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
start_xvfb
export QT_QPA_PLATFORM=xcb
"$@"
