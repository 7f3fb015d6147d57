#!/usr/bin/env bash
# Builds orbek and its Debian package into build/packages/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
(cd build && cpack -G DEB -B "$PWD/packages")
ls build/packages/orbek_*.deb
