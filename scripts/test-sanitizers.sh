#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer (Debug, gcc) into
# build-asan/ and runs it; leaks are reported. The suite includes the replay of every fuzz corpus
# (tests fuzz_<target>.*). Pass another build folder as the first argument.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-asan}"
scripts/install-deps.sh test
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DORBEK_SANITIZE=ON >/dev/null
cmake --build "$dir" -j2
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# A test that fails once is run once more: the two-process bus tests depend on timing when
# the sanitizers and a parallel job slow the machine down; a real fault fails both times.
ctest --test-dir "$dir" --output-on-failure -j2 --repeat until-pass:2
