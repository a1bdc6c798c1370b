#!/usr/bin/env bash
# The start-up floor of curvatel, in one hyperfine run (-N: no shell) side by side with
# /bin/true, a process that does nothing: `curvatel --version`, `--help`, and
# `curvatel --headless` on a key script of one graph page (Enter, 1, a key, 16) without
# snapshots. Then the shared libraries each of --version, --headless and --study loads
# (LD_DEBUG), which must not include libchafa or GLib: only the terminal front-end
# opens those, when it starts. Prints Markdown.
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
hyperfine -N --warmup 100 --runs 2000 --style none --export-markdown "$work/floor.md" \
  -n "/bin/true" "/bin/true" \
  -n "curvatel --version" "$curvatel --version" \
  -n "curvatel --help" "$curvatel --help" \
  -n "curvatel --headless, one graph page, no snapshots" \
  "$curvatel --headless --keys $work/one_page.keys" >/dev/null
cat "$work/floor.md"
echo
echo "Libraries loaded:"
echo
for args in "--version" "--headless --keys $work/one_page.keys" "--study sin(x)"; do
  loaded=$(LD_DEBUG=libs "$curvatel" $args 2>&1 >/dev/null | sed -n 's/.*calling init: //p' |
    xargs -n1 basename | sort -u | tr '\n' ' ')
  echo "- \`curvatel ${args%% *}\`: $loaded"
done
