#!/usr/bin/env bash
# The start-up floor of curvatel, in hyperfine runs (-N: no shell) side by side with
# /bin/true, a process that does nothing, five rounds of each (START_FLOOR_ROUNDS): `curvatel --version`, `--help`, and
# `curvatel --headless` on a key script of one graph page (Enter, 1, a key, 16) without
# snapshots, with their medians relative to /bin/true's. Then the shared libraries
# each of --version, --headless and --study loads (LD_DEBUG), which must not include
# libchafa or GLib: only the terminal front-end opens those, when it starts. A
# statically linked curvatel loads none. Prints Markdown.
#
# Usage: bench/start_floor.sh [CURVATEL]    (default: build/curvatel)
set -euo pipefail
cd "$(dirname "$0")/.."
curvatel=$(realpath "${1:-build/curvatel}")
[ -x "$curvatel" ] || { echo "no curvatel at $curvatel (build it first)" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "needs hyperfine (scripts/install-deps)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/curvatel-start-floor-XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '\n1\n 16\n' >"$work/one_page.keys"

echo "## The start-up floor"
echo
# Several rounds, each one hyperfine run with /bin/true side by side: on a shared
# virtual machine the time of a fresh page of memory, most of what a short run costs,
# moves from minute to minute, and a single round can fall on a slow minute.
rounds=${START_FLOOR_ROUNDS:-5}
for round in $(seq "$rounds"); do
  hyperfine -N --warmup 100 --runs 1000 --style none --export-json "$work/floor$round.json" \
    -n "/bin/true" "/bin/true" \
    -n "curvatel --version" "$curvatel --version" \
    -n "curvatel --help" "$curvatel --help" \
    -n "curvatel --headless, one graph page, no snapshots" \
    "$curvatel --headless --keys $work/one_page.keys" >/dev/null 2>&1
done
# Medians beside the means: on a shared machine a few slow runs move the mean. The
# table is the round whose headless ratio is the median of all rounds.
python3 - "$work" "$rounds" <<'PY'
import json, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
runs = [json.load(open(f"{work}/floor{i}.json"))["results"] for i in range(1, rounds + 1)]
ratios = [[r["median"] / results[0]["median"] for r in results] for results in runs]
middle = sorted(range(rounds), key=lambda i: ratios[i][3])[rounds // 2]
results = runs[middle]
print("| Command | Mean [ms] | Median [ms] | Min [ms] | Median relative to /bin/true |")
print("|:---|---:|---:|---:|---:|")
for r, ratio in zip(results, ratios[middle]):
    print(f"| `{r['command']}` | {r['mean'] * 1000:.2f} ± {r['stddev'] * 1000:.2f} | "
          f"{r['median'] * 1000:.2f} | {r['min'] * 1000:.2f} | {ratio:.2f} |")
print()
print(f"Medians relative to /bin/true in each of the {rounds} rounds (the table is round "
      f"{middle + 1}):")
print()
for column, name in ((1, "--version"), (2, "--help"), (3, "--headless")):
    each = ", ".join(f"{r[column]:.2f}" for r in ratios)
    print(f"- `curvatel {name}`: {each}; median {statistics.median(r[column] for r in ratios):.2f}")
PY
echo
echo "Libraries loaded:"
echo
for args in "--version" "--headless --keys $work/one_page.keys" "--study sin(x)"; do
  loaded=$(LD_DEBUG=libs "$curvatel" $args 2>&1 >/dev/null | sed -n 's/.*calling init: //p' |
    xargs -r -n1 basename | sort -u | tr '\n' ' ' | sed 's/ $//')
  echo "- \`curvatel ${args%% *}\`: ${loaded:-none (a static executable)}"
done
