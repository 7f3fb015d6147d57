#!/usr/bin/env bash
# Runs equivalent work in orbek, tclsh and python3 and prints a table of times (best of N runs)
# and peak memory. Usage: bench/peers/run.sh [build folder]   (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../../build}" && pwd)"
runs="${RUNS:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
command -v tclsh >/dev/null || { echo "tclsh missing (apt-get install tcl)"; exit 1; }
# Debian's python3, not a version-manager shim in front of it (a shim adds its own start-up).
py=/usr/bin/python3
[ -x "$py" ] || py=$(command -v python3)

for t in counting_loop text_work one_line; do
  "$build/orbekc" "$here/$t.txt" "$work/$t.ob3"
  cp "$here/$t.tcl" "$here/$t.py" "$work/"
  if [ -f "$here/${t}_proc.tcl" ]; then cp "$here/${t}_proc.tcl" "$work/"; fi
done
python3 - "$work/eingabe.txt" <<'PY'
import sys
with open(sys.argv[1], "w", newline="\r\n") as f:
    for i in range(1, 100001):
        f.write(f"Zeile {i};alpha;beta;gamma\n")
PY

# Best CPU time (user + system, in ms) and peak RSS (MiB) of one command over $runs runs. CPU
# time rather than wall time, so that other work on the machine does not skew the ratios.
measure() {
  local best="" rss=0
  for _ in $(seq "$runs"); do
    rm -f "$work/ausgabe.txt" "$work/ergebnis.txt"
    /usr/bin/time -o "$work/.time" -f '%U %S %M' "$@" >/dev/null 2>&1 || true
    read -r user sys kb < <(tail -n1 "$work/.time")
    local ms
    ms=$(awk "BEGIN{printf \"%d\", ($user + $sys) * 1000}")
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    rss=$kb
  done
  echo "$best $(( rss / 1024 ))"
}

cd "$work"
export ORBEK_HEADLESS=1
# tcl_ms is Tcl at top level, tclp_ms the same work inside a proc (Tcl at its best).
printf '%-16s %12s %10s %10s %10s %9s %9s %9s %8s %8s %8s\n' work orbek_cpu_ms tcl_ms tclp_ms py_ms \
  orbek/tcl orbek/tclp orbek/py orbek_MB tcl_MB py_MB
ratio() { awk "BEGIN{printf \"%.2f\", $1/($2>0?$2:1)}"; }
for t in counting_loop text_work; do
  read -r o om < <(measure "$build/orbek" "$t.ob3")
  read -r tc tm < <(measure tclsh "$t.tcl")
  read -r tp _ < <(measure tclsh "${t}_proc.tcl")
  read -r p pm < <(measure "$py" "$t.py")
  printf '%-16s %12s %10s %10s %10s %9s %9s %9s %8s %8s %8s\n' "$t" "$o" "$tc" "$tp" "$p" \
    "$(ratio "$o" "$tc")" "$(ratio "$o" "$tp")" "$(ratio "$o" "$p")" "$om" "$tm" "$pm"
done

# Start-up to the end of a one-line script: wall time, mean of 20 runs (CPU time is too coarse).
startup() {
  local start end
  start=$(date +%s%N)
  for _ in $(seq 20); do "$@" >/dev/null 2>&1 || true; done
  end=$(date +%s%N)
  awk "BEGIN{printf \"%.1f\", ($end - $start) / 20 / 1000000}"
}
so=$(startup "$build/orbek" one_line.ob3)
st=$(startup tclsh one_line.tcl)
sp=$(startup "$py" one_line.py)
printf '%-16s %12s %10s %10s   (wall ms, mean of 20 runs; no display)\n' start-up "$so" "$st" "$sp"

# The micro-benchmarks of substitution and evaluation.
if [ -x "$build/bench/orbek_bench" ]; then
  echo
  "$build/bench/orbek_bench" --benchmark_min_time=0.2 2>/dev/null | grep -E ' ns |^Benchmark|^-' || true
fi
