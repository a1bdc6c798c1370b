#!/usr/bin/env bash
# Whole-process figures of curvatel, in one run, printed as Markdown:
# - the time to the first screen: `curvatel --headless` on keys that end at the title
#   screen, its snapshot written; the keys run out there, so every run ends with
#   status 3, as it should;
# - the peak resident memory of that run (GNU time, the largest of 20 runs);
# - the time `curvatel --headless --snapshots` takes to write the PNG of the graph of
#   sin(x) (keys: Enter, 1, a key, 16), side by side with gnuplot (gnuplot-nox) making
#   a 640 x 480 PNG of `plot sin(x)`.
# Snapshots and images go to a fresh folder on /dev/shm when it can be written there,
# so that the figures are the programs' and not the disk's.
#
# Usage: bench/whole_process.sh [CURVATEL]    (default: build/curvatel)
set -euo pipefail
cd "$(dirname "$0")/.."
curvatel=$(realpath "${1:-build/curvatel}")
[ -x "$curvatel" ] || { echo "no curvatel at $curvatel (build it first)" >&2; exit 1; }
for tool in hyperfine gnuplot /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/install-deps)" >&2; exit 1; }
done

base=/dev/shm
[ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/curvatel-whole-process-XXXXXX")
trap 'rm -rf "$work"' EXIT

: >"$work/title.keys"                # nothing typed: the title screen waits for Enter
printf '\n1\n 16\n' >"$work/sine.keys" # the graph of sin(x), a key, entry 16

# A run ending at the title screen gives its snapshot and status 3.
status=0
"$curvatel" --headless --keys "$work/title.keys" --snapshots "$work/check" 2>/dev/null || status=$?
[ "$status" -eq 3 ] && [ -f "$work/check/0001.json" ] ||
  { echo "the title screen run ended with status $status" >&2; exit 1; }
"$curvatel" --headless --keys "$work/sine.keys" --snapshots "$work/check-sine"
[ -f "$work/check-sine/0003.png" ] || { echo "no PNG of the sin(x) graph" >&2; exit 1; }

echo "## Time to the first screen"
echo
hyperfine -N --warmup 20 --runs 500 --ignore-failure --style none \
  --export-markdown "$work/title.md" \
  --command-name "curvatel --headless --snapshots, to the title screen" \
  "$curvatel --headless --keys $work/title.keys --snapshots $work/title" \
  >/dev/null 2>"$work/hyperfine.log" || { cat "$work/hyperfine.log" >&2; exit 1; }
cat "$work/title.md"
echo

peak=0
for _ in $(seq 20); do
  kb=$({ /usr/bin/time -f '%M' "$curvatel" --headless --keys "$work/title.keys" \
    --snapshots "$work/title" 2>&1 >/dev/null || true; } | tail -1)
  [ "$kb" -gt "$peak" ] && peak=$kb
done
echo "Peak resident memory of the same run: $peak KB ($(awk "BEGIN { printf \"%.1f\", $peak / 1024 }") MB)."
echo

echo "## The PNG of sin(x), beside gnuplot"
echo
hyperfine -N --warmup 10 --runs 200 --style none --export-markdown "$work/sine.md" \
  --command-name "curvatel --headless --snapshots (Enter, 1, a key, 16)" \
  "$curvatel --headless --keys $work/sine.keys --snapshots $work/sine" \
  --command-name "gnuplot, 640 x 480 PNG of plot sin(x)" \
  "gnuplot -e \"set terminal png size 640,480; set output '$work/gnuplot.png'; plot sin(x)\"" \
  >/dev/null 2>"$work/hyperfine.log" || { cat "$work/hyperfine.log" >&2; exit 1; }
cat "$work/sine.md"
