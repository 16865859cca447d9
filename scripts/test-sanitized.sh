#!/usr/bin/env bash
# Builds the program and the tests with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ and runs the whole suite; any report fails a test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >/dev/null
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1  # the same file in any clone
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPIGMIK_SANITIZE=ON \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build build-asan
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
cd build-asan
# The package test installs a Release package; it has nothing to add here.
ctest --output-on-failure --timeout 900 -E 'e2e/test_package'
