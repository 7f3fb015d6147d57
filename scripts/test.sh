#!/usr/bin/env bash
# Installs what building and testing need, builds everything into build/ and runs the whole test
# suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBEK_BUILD_TESTS=ON >/dev/null
cmake --build build -j2
export QT_QPA_PLATFORM=offscreen
# A test that fails once is run once more (timing of the two-process bus tests under load); a
# real fault fails both times.
ctest --test-dir build --output-on-failure -j2 --repeat until-pass:2
# The end-to-end tests once more under a German locale (decimal comma), as a German desktop
# starts scripts: numbers must read and print the same.
LC_ALL=de_DE.UTF-8 ctest --test-dir build --output-on-failure -j2 --repeat until-pass:2 \
  -L '^test_e2e$'
