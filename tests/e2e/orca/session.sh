#!/bin/bash
# A private desktop with the real Orca screen reader in it, for one command (test_orca_speech.sh).
# usage: session.sh COMMAND [ARGS...]
# Starts Xvfb (first free display of :230..:239, 1280x800), a private D-Bus session bus, the AT-SPI bus
# (at-spi-bus-launcher), openbox, and Orca (Debian's orca 43) with its own preferences folder and
# --debug-file; Orca talks to a private speech-dispatcher whose only output module (sd_generic,
# speechd/textlog.conf) writes each utterance as text. Then runs COMMAND with these exported:
#   DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR HOME LANG
#   ORCA_W        the work folder
#   ORCA_DEBUG    Orca's debug log: its "SPEECH OUTPUT: '...'" lines are what Orca sent to speech
#   ORCA_SPOKEN   what reached the synthesizer, one "lang<TAB>voice<TAB>rate<TAB>text" line each
#   ORCA_PID      Orca's process id
# LANG: ORCA_LANG (default ru_RU.UTF-8: Orca's own words and the voice in Russian, as for a user of
# a Russian program; needs the locale: localedef -i ru_RU -f UTF-8 ru_RU.UTF-8).
# ORCA_KEEP=1 keeps the work folder. Exit status: COMMAND's, or 3 when the desktop or Orca did not start.
# The EXIT trap ends the processes of this run only: those whose environment holds this run's
# XDG_RUNTIME_DIR (Orca, speech-dispatcher, the buses, the programs under test), and Xvfb by its PID.
# Needs Debian packages: orca speech-dispatcher xvfb openbox dbus at-spi2-core python3-pyatspi xdotool
# xclip x11-xserver-utils.
set -u
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { echo "usage: session.sh COMMAND [ARGS...]" >&2; exit 2; }
W=$(mktemp -d "${TMPDIR:-/tmp}/orcawalk.XXXXXX")
mkdir -p "$W/run" "$W/home/.config/speech-dispatcher/modules" "$W/orca-prefs" "$W/sd-log"; chmod 700 "$W/run"
xvfb_pid=
cleanup() {
  local pids left
  pids=$(for p in /proc/[0-9]*; do tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "XDG_RUNTIME_DIR=$W/run" &&
           [ "${p#/proc/}" != $$ ] && [ "${p#/proc/}" != "$BASHPID" ] && echo "${p#/proc/}"; done)
  [ -n "$xvfb_pid" ] && pids="$pids $xvfb_pid"
  [ -n "${pids// /}" ] && kill $pids 2>/dev/null
  for i in $(seq 15); do left=$(for p in $pids; do [ -d /proc/$p ] && echo $p; done); [ -z "$left" ] && break; sleep 0.2; done
  [ -n "${left:-}" ] && kill -9 $left 2>/dev/null
  if [ "${ORCA_KEEP:-}" = 1 ]; then echo "kept $W" >&2; else rm -rf "$W"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
die() { echo "session: $*" >&2; exit 3; }

export XDG_RUNTIME_DIR=$W/run HOME=$W/home LANG=${ORCA_LANG:-ru_RU.UTF-8} ORCA_W=$W
export LANGUAGE= LC_ALL=
unset WAYLAND_DISPLAY XDG_CONFIG_HOME XDG_DATA_HOME QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY GTK_MODULES NO_AT_BRIDGE
for n in 230 231 232 233 234 235 236 237 238 239; do
  [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] && continue
  Xvfb :$n -screen 0 1280x800x24 -nolisten tcp -noreset >"$W/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for i in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; kill -0 $xvfb_pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $xvfb_pid 2>/dev/null && [ -e /tmp/.X11-unix/X$n ]; then export DISPLAY=:$n; break; fi
  xvfb_pid=
done
[ -n "$xvfb_pid" ] || die "no free X display among :230..:239"
for i in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

dbus-daemon --session --nofork --address="unix:path=$W/run/bus" >"$W/dbus.log" 2>&1 &
for i in $(seq 50); do [ -e "$W/run/bus" ] && break; sleep 0.1; done
[ -e "$W/run/bus" ] || die "no session bus ($(tail -n 1 "$W/dbus.log"))"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$W/run/bus
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$W/atspi.log" 2>&1 &
for i in $(seq 50); do
  a=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress 2>/dev/null) && break
  sleep 0.1; done
[ -n "${a:-}" ] || die "no AT-SPI bus ($(tail -n 1 "$W/atspi.log"))"
xsetroot -solid '#123456'
openbox >"$W/openbox.log" 2>&1 &
for i in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

# speech: a private speech-dispatcher (spawned by Orca's client) whose output is a text file
export ORCA_SPOKEN=$W/spoken.tsv ORCA_DEBUG=$W/orca-debug.out
: >"$ORCA_SPOKEN"
sed "s|@LOGDIR@|$W/sd-log|" "$here/speechd/speechd.conf" >"$W/home/.config/speech-dispatcher/speechd.conf"
sed "s|@SPOKEN@|$ORCA_SPOKEN|; s|@HELPER@|$here/speechd/say-to-file.sh|" "$here/speechd/textlog.conf" >"$W/home/.config/speech-dispatcher/modules/textlog.conf"

# Orca's own customization hook (loaded from its preferences folder): its debug log line-buffered, so
# that each step's speech is in the file when the step ends (it changes nothing Orca says)
printf '%s\n' 'from orca import debug' \
  'if debug.debugFile: debug.debugFile.reconfigure(line_buffering=True)' >"$W/orca-prefs/orca-customizations.py"
orca -u "$W/orca-prefs" --debug-file "$ORCA_DEBUG" >"$W/orca.out" 2>&1 &
export ORCA_PID=$!
# Orca is ready when it has loaded its scripts and said its greeting (or anything) to speech
for i in $(seq 150); do
  grep -q "SPEECH OUTPUT:" "$ORCA_DEBUG" 2>/dev/null && break
  kill -0 $ORCA_PID 2>/dev/null || break
  sleep 0.2; done
kill -0 $ORCA_PID 2>/dev/null || die "Orca exited: $(tail -n 3 "$W/orca.out")"
grep -q "SPEECH OUTPUT:" "$ORCA_DEBUG" || die "Orca said nothing within 30 s (see $ORCA_DEBUG)"
sleep 1

"$@" &
wait $!
