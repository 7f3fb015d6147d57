#!/usr/bin/env bash
# Installs the Debian packages that building and testing orbek need (Debian 12).
# Only missing packages are installed, so a second run costs nothing.
set -euo pipefail
packages=(locales cmake g++ make pkg-config qt6-base-dev qt6-declarative-dev libgl-dev
          libgtest-dev libgmock-dev libbenchmark-dev ccache fonts-liberation scdoc dpkg-dev
          desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl file libx11-dev
          libxtst-dev libxss-dev xvfb dbus libglib2.0-bin libffi-dev qt6-multimedia-dev
          libxcb1-dev libasound2-dev libfluidsynth-dev timgm6mb-soundfont
          poppler-utils clang-format)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
# The end-to-end tests run a second time under a German locale, as a German desktop sets it.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
