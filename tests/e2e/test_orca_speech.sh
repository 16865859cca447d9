#!/usr/bin/env bash
# The real Orca screen reader hears the program walked by keys (orca_walk.py), in a private
# desktop of its own (orca/session.sh): one Orca session for the whole walk.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
for need in orca speech-dispatcher Xvfb openbox xdotool dbus-daemon xsetroot xprop xdpyinfo \
    gdbus /usr/libexec/at-spi-bus-launcher; do
    command -v "$need" >/dev/null || { echo "missing $need (scripts/setup.sh installs it)"; exit 1; }
done
locale -a | grep -qix 'ru_RU.utf8' || { echo "missing the ru_RU.UTF-8 locale (scripts/setup.sh)"; exit 1; }
exec "$here/orca/session.sh" /usr/bin/python3 "$here/orca_walk.py" "$program"
