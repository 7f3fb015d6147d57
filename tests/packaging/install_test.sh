#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs of it: the file
# list, a valid desktop entry, the scripts' MIME type, the man pages, and the Debian package.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR [install|package]
set -euo pipefail
build=$1
src=$2
what=${3:-install}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$what" = install ]; then
  prefix=$tmp/prefix
  cmake --install "$build" --prefix "$prefix" >/dev/null
  expected=(
    bin/orbek bin/orbekc lib/orbek/orbek_gui.so
    share/applications/orbek.desktop
    share/mime/packages/orbek.xml
    share/icons/hicolor/scalable/apps/orbek.svg
    share/icons/hicolor/scalable/mimetypes/application-x-orbek-script.svg
    share/man/man1/orbek.1.gz share/man/man1/orbekc.1.gz
    share/doc/orbek/examples/hallo.ob3 share/doc/orbek/README.md
    include/orbek/plugin.h share/doc/orbek/examples/plugins/wuerfel.c
  )
  for f in "${expected[@]}"; do [ -e "$prefix/$f" ] || fail "missing $f"; done
  "$prefix/bin/orbek" --version | grep -q '^orbek ' || fail "installed orbek does not run"
  # A window needs the Qt module, which the installed runtime finds from its own folder.
  printf '^W\r\n\xb01.3\r\n39\t|G'"'"'A'"'"' W'"'"'50'"'"'\r\n3\t[Anzeige.Breite]|IN\r\n' > "$tmp/w.ob3"
  (cd "$tmp" && ORBEK_HEADLESS=1 ORBEK_DIALOG_LOG="$tmp/w.log" XDG_DATA_HOME="$tmp/xdg" \
     "$prefix/bin/orbek" w.ob3 >/dev/null 2>&1) || fail "installed orbek cannot run a window script"
  grep -q '"text":"50,00625"' "$tmp/w.log" || fail "installed orbek shows no window: $(cat "$tmp/w.log")"

  # A plugin builds against the installed header alone and is found in the installation's
  # plugin folder.
  mkdir -p "$prefix/lib/orbek/plugins"
  cc -shared -fPIC -I"$prefix/include" "$prefix/share/doc/orbek/examples/plugins/wuerfel.c" \
     -o "$prefix/lib/orbek/plugins/oBPIWuerfel.obd" || fail "the example plugin does not build"
  printf '^P\r\n\xb01.3\r\n3\t[PLUGININSTALLIERT 70]|IN\r\n' > "$tmp/p.ob3"
  (cd "$tmp" && ORBEK_HEADLESS=1 ORBEK_DIALOG_LOG="$tmp/p.log" XDG_DATA_HOME="$tmp/xdg" \
     "$prefix/bin/orbek" p.ob3 >/dev/null 2>&1) || fail "installed orbek cannot run a plugin script"
  grep -q '"text":"1"' "$tmp/p.log" || fail "installed plugin not found: $(cat "$tmp/p.log")"

  desktop-file-validate "$prefix/share/applications/orbek.desktop" || fail "desktop entry invalid"
  grep -q '^Exec=orbek %f$' "$prefix/share/applications/orbek.desktop" || fail "Exec line"

  # The man pages are roff that man can lay out, and name every environment variable.
  zcat "$prefix/share/man/man1/orbek.1.gz" | grep -q '^\.TH' || fail "orbek.1 is no man page"
  for v in ORBEK_HEADLESS ORBEK_ANSWERS ORBEK_DIALOG_LOG ORBEK_WINDIR ORBEK_SYSDIR; do
    zcat "$prefix/share/man/man1/orbek.1.gz" | grep -q "$v" || fail "orbek.1 lacks $v"
  done

  # The scripts' type, by name in both spellings and by content for an unknown name.
  update-mime-database "$prefix/share/mime" >/dev/null 2>&1
  printf '^Test\r\n\xb01.3\r\n3\tHallo\r\n' > "$tmp/Probe.OB3"
  cp "$tmp/Probe.OB3" "$tmp/probe.ork"
  cp "$tmp/Probe.OB3" "$tmp/ohne-endung"
  export XDG_DATA_HOME=$prefix/share XDG_DATA_DIRS=$prefix/share:/usr/share
  for f in Probe.OB3 probe.ork ohne-endung; do
    type=$(xdg-mime query filetype "$tmp/$f")
    [ "$type" = application/x-orbek-script ] || fail "$f has type '$type'"
  done
  # A plain text file keeps its own type.
  echo "Hallo" > "$tmp/brief.txt"
  [ "$(xdg-mime query filetype "$tmp/brief.txt")" = text/plain ] || fail "text file retyped"
  echo "install: ok"
else
  (cd "$build" && cpack -G DEB -B "$tmp/pkg" >/dev/null) || fail "cpack"
  deb=$(ls "$tmp"/pkg/orbek_*.deb)
  list=$(dpkg-deb -c "$deb")
  for f in ./usr/bin/orbek ./usr/bin/orbekc ./usr/lib/orbek/orbek_gui.so \
           ./usr/share/applications/orbek.desktop \
           ./usr/share/mime/packages/orbek.xml ./usr/share/man/man1/orbek.1.gz; do
    grep -q " $f\$" <<<"$list" || fail "package lacks $f"
  done
  depends=$(dpkg-deb -f "$deb" Depends)
  grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends has no Qt: $depends"
  grep -q 'libc6' <<<"$depends" || fail "Depends has no libc: $depends"
  echo "package: ok"
fi
