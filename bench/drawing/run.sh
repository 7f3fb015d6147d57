#!/usr/bin/env bash
# Drawing benchmark: 10,000 Grafik lines and 1,000 Ausgabe texts into a hidden 200 x 150 mm
# window, headless. The same loops with an assignment in place of each drawing command are
# measured too, so that the time per command leaves out the loop and the substitution.
# Usage: bench/drawing/run.sh [build folder]   (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../../build}" && pwd)"
runs="${RUNS:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for t in zeichnen leer; do "$build/orbekc" "$here/$t.txt" "$work/$t.ob3"; done

# Best CPU time (user + system) in ms of $runs runs: other work on the machine does not skew it.
best() {
  local b=""
  for _ in $(seq "$runs"); do
    (cd "$work" && ORBEK_HEADLESS=1 /usr/bin/time -o "$work/.time" -f '%U %S' "$build/orbek" "$1" >/dev/null 2>&1) || true
    read -r user sys < <(tail -n1 "$work/.time")
    local ms
    ms=$(awk "BEGIN{printf \"%d\", ($user + $sys) * 1000}")
    if [ -z "$b" ] || [ "$ms" -lt "$b" ]; then b=$ms; fi
  done
  echo "$b"
}
draw=$(best zeichnen.ob3)
empty=$(best leer.ob3)
echo "drawing script: $draw ms, same loops without drawing: $empty ms"
awk -v d="$draw" -v e="$empty" 'BEGIN { printf "per drawing command (11,000 commands): %.1f us\n", (d - e) * 1000 / 11000 }'
