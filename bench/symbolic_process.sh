#!/usr/bin/env bash
# Whole-process figures of the study with its symbolic parts (f'(x) and f''(x), the
# domain over ℝ, the exact values, the sign charts) beside the numeric study alone, as
# Markdown: one hyperfine run per function, the HTML report, side by side. NUMERIC is a
# curvatel built without the symbolic layer (for example from the commit before it,
# `git archive COMMIT | tar -x -C DIR` and a release build there).
#
# Usage: bench/symbolic_process.sh NUMERIC [CURVATEL]    (default: build/curvatel)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: $0 NUMERIC [CURVATEL]" >&2; exit 2; }
numeric=$(realpath "$1")
curvatel=$(realpath "${2:-build/curvatel}")
for program in "$numeric" "$curvatel"; do
  [ -x "$program" ] || { echo "no curvatel at $program (build it first)" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "needs hyperfine (scripts/install-deps)" >&2; exit 1; }

base=/dev/shm
[ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/curvatel-symbolic-XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "| Function | numeric study (ms) | with the symbolic parts (ms) | ratio |"
echo "|---|---|---|---|"
for function in '(x*x-4)/(x-1)' 'x*2.718281828^(-(x))' 'sqrt(4-x*x)' 'ln(x)/x' 'sin(x)' \
  'x-cos(x)'; do
  hyperfine -N --warmup 5 --runs 100 --style none --export-json "$work/run.json" \
    "$numeric --study $function --format html --output $work/numeric.html" \
    "$curvatel --study $function --format html --output $work/symbolic.html" \
    >/dev/null 2>"$work/hyperfine.log" || { cat "$work/hyperfine.log" >&2; exit 1; }
  python3 - "$work/run.json" "$function" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
a, b = (x["mean"] * 1000 for x in r)
sa, sb = (x["stddev"] * 1000 for x in r)
print(f"| `{sys.argv[2]}` | {a:.1f} ± {sa:.1f} | {b:.1f} ± {sb:.1f} | {b / a:.2f} |")
PY
done
