#!/usr/bin/env bash
# The start-up floor of curvatel, in one hyperfine run (-N: no shell) side by side with
# /bin/true, a process that does nothing: `curvatel --version`, `--help`, and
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
hyperfine -N --warmup 100 --runs 2000 --style none --export-json "$work/floor.json" \
  -n "/bin/true" "/bin/true" \
  -n "curvatel --version" "$curvatel --version" \
  -n "curvatel --help" "$curvatel --help" \
  -n "curvatel --headless, one graph page, no snapshots" \
  "$curvatel --headless --keys $work/one_page.keys" >/dev/null 2>&1
# Medians beside the means: on a shared machine a few slow runs move the mean.
python3 - "$work/floor.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
base = results[0]
print("| Command | Mean [ms] | Median [ms] | Min [ms] | Median relative to /bin/true |")
print("|:---|---:|---:|---:|---:|")
for r in results:
    print(f"| `{r['command']}` | {r['mean'] * 1000:.2f} ± {r['stddev'] * 1000:.2f} | "
          f"{r['median'] * 1000:.2f} | {r['min'] * 1000:.2f} | {r['median'] / base['median']:.2f} |")
PY
echo
echo "Libraries loaded:"
echo
for args in "--version" "--headless --keys $work/one_page.keys" "--study sin(x)"; do
  loaded=$(LD_DEBUG=libs "$curvatel" $args 2>&1 >/dev/null | sed -n 's/.*calling init: //p' |
    xargs -r -n1 basename | sort -u | tr '\n' ' ' | sed 's/ $//')
  echo "- \`curvatel ${args%% *}\`: ${loaded:-none (a static executable)}"
done
