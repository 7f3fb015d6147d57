#!/usr/bin/env bash
# Installs what building needs and builds the runtime, its modules and orbekc into build/ (not
# the tests: scripts/test.sh builds and runs those).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBEK_BUILD_TESTS=OFF >/dev/null
# orbek brings its modules (orbek_gui.so, liborbek_media.so) with it.
cmake --build build -j2 --target orbek orbekc
