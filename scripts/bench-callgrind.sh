#!/usr/bin/env bash
# Instructions executed (valgrind's callgrind) by each benchmark workload and by the start-up.
# Unlike times they come out the same from run to run, busy machine or not, so they are what to
# compare two versions by. Usage: scripts/bench-callgrind.sh [BUILD-DIR] (default build-prof,
# configured here RelWithDebInfo with -DPIGMIK_BENCH=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-prof}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIGMIK_BENCH=ON \
    -DPIGMIK_TESTS=OFF >/dev/null
cmake --build "$build" >/dev/null
out=$(mktemp -d)

# Instructions of N steps of a workload, divided by N.
per_step() {
    valgrind --tool=callgrind --toggle-collect='*CountedSteps*' --callgrind-out-file="$out/$1" \
        "$build/bench/bench_pigmik" --count "$1" "$2" >/dev/null 2>&1
    echo $(($(awk '/^totals:/ {print $2}' "$out/$1") / $2))
}

printf '%-24s %14s\n' workload "instructions"
for w in SliderRefresh:200 SliderRefreshPainted:100 SliderRefreshContrast:200 SwatchPick:140 \
    SwatchPickPainted:70 ListPick:100 ListPickPainted:50 BrightnessDrag:2 BrightnessDragPainted:1; do
    printf '%-24s %14s\n' "${w%%:*}" "$(per_step "${w%%:*}" "${w##*:}")"
done

# The start-up: from the launch until both windows are drawn (bench/startup_probe), under an
# Xvfb and a session bus of its own.
source tests/e2e/xvfb.sh
start_xvfb
bus_pid=
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-daemon >/dev/null; then
    read -r DBUS_SESSION_BUS_ADDRESS bus_pid < <(dbus-daemon --session --fork --print-address=1 \
        --print-pid=1 2>/dev/null | paste -sd ' ')
    export DBUS_SESSION_BUS_ADDRESS
fi
trap 'kill $XVFB_PID $bus_pid 2>/dev/null; wait $XVFB_PID 2>/dev/null; rm -rf "$out"' EXIT
unset QT_QPA_PLATFORM
# Prints the instructions of all threads, then those of the main thread alone: the program
# reads fontconfig's configuration on a thread of its own while the main thread starts the
# toolkit, so the second figure with the wait for that thread is what the user waits for.
startup() {  # name windows program
    # The probe gives up after 20 s, which valgrind on a busy machine can take.
    if ! "$build/bench/startup_probe" "$2" valgrind --tool=callgrind --separate-threads=yes \
        --callgrind-out-file="$out/$1.%p" "$3" >/dev/null 2>&1; then
        echo "timed-out -"
        return
    fi
    echo "$(awk '/^totals:/ {s += $2} END {print s}' "$out/$1".*)" \
        "$(awk '/^totals:/ {print $2}' "$out/$1".*-01)"
}
printf '%-24s %14s %14s\n' "" "all threads" "main thread"
read -r all main < <(startup pigmik 2 "$build/pigmik")
printf '%-24s %14s %14s\n' "start-up, pigmik" "$all" "$main"
read -r all main < <(startup bare 1 "$build/bench/bare_qt_window")
printf '%-24s %14s %14s\n' "start-up, bare Qt" "$all" "$main"
