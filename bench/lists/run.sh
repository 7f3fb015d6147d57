#!/usr/bin/env bash
# List benchmark: a list box filled with 100,000 entries as they come and a second one filled
# with the same entries sorted (S), then searched with SUCHE for an entry near the end, headless.
# The script measures itself with TICKS, so start-up and reading the file do not count.
# Usage: bench/lists/run.sh [build folder]   (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../../build}" && pwd)"
runs="${RUNS:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/orbekc" "$here/liste.txt" "$work/liste.ob3"
# 100,000 distinct words in random order (a fixed seed, so every run sorts the same list); the
# search looks for the one entry that begins with "zzz".
awk 'BEGIN { srand(7); for (i = 0; i < 99999; i++) { w = ""; for (j = 0; j < 8; j++) w = w sprintf("%c", 97 + int(rand() * 25)); printf "%s%d\r\n", w, i } printf "zzzende" }' > "$work/daten.txt"
for _ in $(seq "$runs"); do
  rm -f "$work/log"
  (cd "$work" && ORBEK_HEADLESS=1 ORBEK_DIALOG_LOG="$work/log" "$build/orbek" liste.ob3 >/dev/null 2>&1) || true
  sed -n 's/.*"text":"\([^"]*\)".*/\1/p' "$work/log"
done
