#!/usr/bin/env bash
# Fails when a C++ file of the tree is not formatted as .clang-format says, and lists the files.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || scripts/install-deps.sh test
report=$(git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run 2>&1 || true)
files=$(grep -oE '^[^:]+\.(cpp|h):[0-9]+:[0-9]+: (warning|error)' <<<"$report" | cut -d: -f1 | sort -u || true)
if [ -n "$files" ]; then
  echo "Nicht nach .clang-format formatiert (clang-format -i DATEI behebt es):" >&2
  sed 's/^/  /' <<<"$files" >&2
  exit 1
fi
echo "format: every C++ file as .clang-format says"
