#!/usr/bin/env bash
# The spread of the study's cost, as Markdown: the median, the 99th percentile and the
# largest time of a whole study (the reading, the study and its text and JSON reports,
# in one process: build-ci/bench/study_times) over the 2,000 exam-like texts of
# tools/exam_texts.py (seed 27) and over the study fuzzer's seeds, each case the best
# of three runs; with BEFORE, another build's study_times run on the same cases in the
# same run, one after the other, side by side.
#
# Usage: bench/study_spread.sh [STUDY_TIMES [BEFORE]]    (default: build-ci/bench/study_times)
set -euo pipefail
cd "$(dirname "$0")/.."
now=$(realpath "${1:-build-ci/bench/study_times}")
programs=("$now")
[ $# -ge 2 ] && programs=("$(realpath "$2")" "$now")
for program in "${programs[@]}"; do
  [ -x "$program" ] || { echo "no study_times at $program (build it first)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/curvatel-spread-XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 tools/exam_texts.py 2000 27 >"$work/texts.txt"

echo "| Build | Cases | median (ms) | p99 (ms) | p99 / median | max (ms) | over 15 ms | slowest |"
echo "|---|---|---:|---:|---:|---:|---:|---|"
for cases in texts seeds; do
  for i in "${!programs[@]}"; do
    if [ "$cases" = texts ]; then
      "${programs[$i]}" --lines "$work/texts.txt" >"$work/$cases-$i.tsv" 2>/dev/null
    else
      "${programs[$i]}" --fuzz fuzz/seeds/study/* >"$work/$cases-$i.tsv" 2>/dev/null
    fi
  done
  for i in "${!programs[@]}"; do
    label=now
    [ "${#programs[@]}" -eq 2 ] && [ "$i" -eq 0 ] && label=before
    python3 - "$work/$cases-$i.tsv" "$label" "$cases" <<'PY'
import sys
rows = [line.rstrip("\n").split("\t", 1) for line in open(sys.argv[1]) if line.strip()]
times = sorted(float(t) for t, _ in rows)
pick = lambda p: times[min(len(times) - 1, int(p * (len(times) - 1) + 0.5))]
slowest = max(rows, key=lambda r: float(r[0]))[1].rsplit("/", 1)[-1]
what = "2,000 exam texts" if sys.argv[3] == "texts" else f"{len(times)} fuzzer seeds"
over = sum(t > 15 for t in times)
print(f"| {sys.argv[2]} | {what} | {pick(0.5):.2f} | {pick(0.99):.2f} | "
      f"{pick(0.99) / pick(0.5):.2f} | {times[-1]:.2f} | {over} | `{slowest[:40]}` |")
PY
  done
done
