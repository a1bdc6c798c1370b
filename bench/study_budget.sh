#!/usr/bin/env bash
# The short texts whose exact parts once took seconds to minutes or hundreds of MB,
# each studied whole (`--study`, text report) beside a textbook function in the same
# run: the wall time and the peak memory of each process (the best of three runs, each
# measured by a fresh python3 from its child's resource use), and their ratios to the
# budget of every text the entry screen accepts (1 s and 64 MB) and to the textbook
# study. Printed as Markdown.
#
# Usage: bench/study_budget.sh [CURVATEL]    (default: build/curvatel)
set -euo pipefail
cd "$(dirname "$0")/.."
curvatel=$(realpath "${1:-build/curvatel}")
[ -x "$curvatel" ] || { echo "no curvatel at $curvatel (build it first)" >&2; exit 1; }

nested_roots=x
for _ in $(seq 13); do nested_roots="sqrt(2-$nested_roots)"; done
nested_cubes=x
for _ in $(seq 8); do nested_cubes="($nested_cubes-1)^3"; done
cases=('(x*x-4)/(x-1)||' '(((x+1)^40)^40)^40||' '((1+1/x)^40)^40||'
  '((((x+1)^8)^8)^8)^8||' '((x+1)^40)^40||' "$nested_cubes-1||"
  '73513440*(x)^9+x*x+73513440||' "$nested_roots||"
  '5^22 ^2^22 ^22 ^2 ^2^22|-1000000|1000000' 'sin(x+100000000000000000)||'
  'cos(78482844885844885-x)||' '2-(8/(x-5/(x-166.9^(-(23||')

measure() {
  local text=$1 from=$2 to=$3
  local args=(--study "$text")
  [ -n "$from" ] && args+=(--from "$from" --to "$to")
  for _ in 1 2 3; do
    python3 -c '
import resource, subprocess, sys, time
start = time.perf_counter()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
elapsed = time.perf_counter() - start
print(elapsed, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$curvatel" "${args[@]}"
  done | sort -n | head -n 1
}

read -r base_s base_kb < <(measure '(x*x-4)/(x-1)' '' '')
echo "| Text | time (s) | peak memory (MB) | time / 1 s | memory / 64 MB | time / textbook |"
echo "|---|---|---|---|---|---|"
for entry in "${cases[@]}"; do
  IFS='|' read -r text from to <<<"$entry"
  read -r seconds kb < <(measure "$text" "$from" "$to")
  python3 - "$text" "$seconds" "$kb" "$base_s" <<'PY'
import sys
text, s, kb, base = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
shown = text if len(text) <= 40 else text[:37] + "..."
ratio = s / base if base > 0 else float("nan")
print(f"| `{shown}` | {s:.3f} | {kb / 1024:.1f} | {s:.3f} | {kb / 1024 / 64:.2f} | {ratio:.1f} |")
PY
done
