#!/usr/bin/env bash
# Installs the Debian packages orbek needs (Debian 12). `install-deps.sh` (or `build`) installs
# what building, packaging and running the runtime need; `install-deps.sh test` adds what the test
# suite, the benchmarks and the format check need. Only missing packages are installed, so a
# second run costs nothing.
set -euo pipefail
# Compiler, Qt and the libraries the runtime and its modules link; scdoc and dpkg-dev make the
# man pages and the package; fonts, the MIME database, xdg-utils and the sound font are what
# running scripts uses.
build_packages=(cmake g++ make pkg-config ccache qt6-base-dev qt6-declarative-dev libgl-dev
                qt6-multimedia-dev libx11-dev libxtst-dev libxss-dev libxcb1-dev libffi-dev
                libasound2-dev libfluidsynth-dev scdoc dpkg-dev fonts-liberation shared-mime-info
                xdg-utils timgm6mb-soundfont)
# GoogleTest and Google Benchmark; the X server, session bus, desktop database and PDF reader that
# the end-to-end tests drive; the German locale of their second run; the format check.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb dbus libglib2.0-bin
               desktop-file-utils libfile-mimeinfo-perl file poppler-utils locales clang-format)
case "${1:-build}" in
  build) packages=("${build_packages[@]}") ;;
  test) packages=("${build_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [build|test]" >&2
    exit 2
    ;;
esac
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
# The end-to-end tests run a second time under a German locale, as a German desktop sets it.
if [ "${1:-build}" = test ] && ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  $SUDO sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
