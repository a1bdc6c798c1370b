#!/usr/bin/env bash
# Whole-process figures of the study of a function (curvatel --study), printed as
# Markdown: the study of a textbook function, (x*x-4)/(x-1) on [-10; 10], as text and
# as JSON and as HTML (with its graph), side by side with a process that does nothing
# (/usr/bin/true: what starting any process costs here) and with gnuplot (gnuplot-nox)
# plotting the same function to a 640 x 480 PNG. The outputs go to a fresh folder on /dev/shm when it can be written
# there, so that the figures are the programs' and not the disk's.
#
# Usage: bench/study_process.sh [CURVATEL]    (default: build/curvatel)
set -euo pipefail
cd "$(dirname "$0")/.."
curvatel=$(realpath "${1:-build/curvatel}")
[ -x "$curvatel" ] || { echo "no curvatel at $curvatel (build it first)" >&2; exit 1; }
for tool in hyperfine gnuplot; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps)" >&2; exit 1; }
done

base=/dev/shm
[ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/curvatel-study-XXXXXX")
trap 'rm -rf "$work"' EXIT

function='(x*x-4)/(x-1)'
"$curvatel" --study "$function" --format json --output "$work/check.json"
grep -q '"oblique"' "$work/check.json" || { echo "the study wrote no JSON" >&2; exit 1; }
cat >"$work/plot.gp" <<GNUPLOT
set terminal png size 640,480
set output '$work/gnuplot.png'
set samples 2001
plot [-10:10] (x*x-4)/(x-1)
GNUPLOT
gnuplot "$work/plot.gp"
[ -s "$work/gnuplot.png" ] || { echo "gnuplot wrote no PNG" >&2; exit 1; }

echo "## The study of $function, beside gnuplot"
echo
hyperfine -N --warmup 10 --runs 200 --style none --export-markdown "$work/study.md" \
  --command-name "curvatel --study (text)" \
  "$curvatel --study $function --output $work/study.txt" \
  --command-name "curvatel --study --format json" \
  "$curvatel --study $function --format json --output $work/study.json" \
  --command-name "curvatel --study --format html" \
  "$curvatel --study $function --format html --output $work/study.html" \
  --command-name "a process that does nothing (/usr/bin/true)" \
  "/usr/bin/true" \
  --command-name "gnuplot, the same function to a 640 x 480 PNG" \
  "gnuplot $work/plot.gp" \
  >/dev/null 2>"$work/hyperfine.log" || { cat "$work/hyperfine.log" >&2; exit 1; }
cat "$work/study.md"
