#!/usr/bin/env bash
# Start-up of a one-line headless script with and without a session bus in reach, inside a
# private bus (dbus-run-session). Runs alternate so that a change of load hits both the same.
# Usage: bench/startup_bus.sh [build folder] [runs]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-30}
if [ -z "${ORBEK_BENCH_INSIDE_BUS:-}" ]; then
  exec env ORBEK_BENCH_INSIDE_BUS=1 dbus-run-session -- "$0" "$build" "$runs" 2>/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '^Eins\nVariable\tx=1\n' >"$work/one.txt"
"$build/orbekc" "$work/one.txt" "$work/one.ob3"
cd "$work"
one() {  # prints "wall_us cpu_ms" of one run; $@ = environment changes
  local s e t
  s=$(date +%s%N)
  t=$( { TIMEFORMAT='%3U %3S'; time env "$@" ORBEK_HEADLESS=1 "$build/orbek" one.ob3 >/dev/null 2>&1; } 2>&1 )
  e=$(date +%s%N)
  echo "$(( (e - s) / 1000 )) $(echo "(${t% *} + ${t#* }) * 1000" | bc)"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
: >with; : >without
for _ in $(seq "$runs"); do
  one >>with
  one -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR >>without
done
printf '| | wall, median | CPU, median |\n|---|---|---|\n'
printf '| session bus in reach | %s us | %s ms |\n' "$(cut -d' ' -f1 with | median)" "$(cut -d' ' -f2 with | median)"
printf '| no session bus | %s us | %s ms |\n' "$(cut -d' ' -f1 without | median)" "$(cut -d' ' -f2 without | median)"
