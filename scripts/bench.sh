#!/usr/bin/env bash
# Builds the benchmarks (Release, build-bench/) and runs them: the in-process benchmarks, then
# the start-up comparison. Usage: scripts/bench.sh [START-UP RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >/dev/null  # packages and the test build
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
for p in gcolor3 gpick bc libxdamage-dev libxfixes-dev libxtst-dev dbus-daemon x11-utils; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "$p" >/dev/null
done
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIGMIK_BENCH=ON -DPIGMIK_TESTS=OFF >/dev/null
cmake --build build-bench >/dev/null
build-bench/bench/bench_pigmik --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
    --benchmark_display_aggregates_only=true 2>/dev/null | grep -E '^Benchmark|_median'
scripts/bench-startup.sh "${1:-15}"
