#!/usr/bin/env bash
# Whole-process figures of curvatel --study-file, printed as Markdown: 10,000 functions
# (twenty textbook functions, 500 times each) studied as text on all the cores the
# process may use, and the speed-up with the number of cores on 1,000 of them (the
# process pinned with taskset to 1, 2, 4, 8 and all cores). The reports go to a fresh
# folder on /dev/shm when it can be written there.
#
# Usage: bench/study_list.sh [CURVATEL]    (default: build/curvatel)
set -euo pipefail
cd "$(dirname "$0")/.."
curvatel=$(realpath "${1:-build/curvatel}")
[ -x "$curvatel" ] || { echo "no curvatel at $curvatel (build it first)" >&2; exit 1; }
for tool in hyperfine taskset; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps)" >&2; exit 1; }
done

base=/dev/shm
[ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/curvatel-list-XXXXXX")
trap 'rm -rf "$work"' EXIT

functions=('(x*x-4)/(x-1)' 'sin(x)' '(x)^3-3*x' '1/(x*x-4)' 'sqrt(x*x-4)' 'ln(x*x+1)'
  'x*2.718281828^(-(x))' '(x*x+1)/x' 'arctan(x)' 'abs(x-2)' 'cos(2*x)+sin(x)' '(x)^4-2*(x)^2'
  'x/(x*x+1)' 'sqrt(abs(x))' '(x-1)/(x+1)' 'ln(x)/x' 'x+1/x' '2^(-(x))*sin(x)' '(x)^2-x-6'
  'sqrt(9-x*x)')
: >"$work/10000.txt"
for _ in $(seq 500); do printf '%s\n' "${functions[@]}" >>"$work/10000.txt"; done
head -n 1000 "$work/10000.txt" >"$work/1000.txt"
cores=$(nproc)

echo "## 10,000 functions on $cores cores"
echo
hyperfine -N --warmup 1 --runs 3 --style none --export-markdown "$work/all.md" \
  --command-name "curvatel --study-file (10,000 functions, $cores cores)" \
  "$curvatel --study-file $work/10000.txt --output $work/all.txt" \
  >/dev/null 2>"$work/hyperfine.log" || { cat "$work/hyperfine.log" >&2; exit 1; }
cat "$work/all.md"
echo
echo "## 1,000 functions on 1 to $cores cores"
echo
commands=()
for n in 1 2 4 8 "$cores"; do
  [ "$n" -le "$cores" ] || continue
  commands+=(--command-name "$n cores" "taskset -c 0-$((n - 1)) $curvatel --study-file $work/1000.txt --output $work/part.txt")
done
hyperfine -N --warmup 1 --runs 3 --style none --export-markdown "$work/cores.md" "${commands[@]}" \
  >/dev/null 2>"$work/hyperfine.log" || { cat "$work/hyperfine.log" >&2; exit 1; }
cat "$work/cores.md"
