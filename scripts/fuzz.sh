#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang (ASan + UBSan) and runs each for a bounded
# number of inputs, starting from its seed corpus. Usage: scripts/fuzz.sh [RUNS] (default 200000).
# A crash leaves its input in build-fuzz/ and fails the script; make it a regular test case.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-200000}
missing=()
for p in clang-14 libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi
mkdir -p build-fuzz
core=(src/color/*.cpp)
for target in fuzz/fuzz_*.cpp; do
    name=$(basename "$target" .cpp)
    # The palette table is computed at compile time and needs more constant-evaluation steps
    # than clang allows by default.
    clang++-14 -std=c++20 -O1 -g -fconstexpr-steps=100000000 \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
        -Isrc/color "${core[@]}" "$target" -o "build-fuzz/$name"
    corpus=build-fuzz/corpus-$name
    mkdir -p "$corpus"
    cp -n "fuzz/corpus/${name#fuzz_}"/* "$corpus"/ 2>/dev/null || true
    echo "== $name: $runs runs"
    (cd build-fuzz && "./$name" -runs="$runs" -max_len=512 -print_final_stats=1 "corpus-$name" 2>&1 |
        grep -E 'stat::number_of_executed_units|ERROR|SUMMARY|Done' || true)
    # libFuzzer writes crash-*/leak-*/timeout-* files next to itself when it finds one.
    if ls build-fuzz/crash-* build-fuzz/leak-* build-fuzz/timeout-* >/dev/null 2>&1; then
        echo "fuzzing $name found a failing input" >&2
        exit 1
    fi
done
