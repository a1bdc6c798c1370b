#!/usr/bin/env bash
# The Debian package, as a user gets it: built with CPack from the build folder,
# installed with apt-get, run from /usr/bin (its version, a headless session that
# draws a graph), and removed again. Installing needs root and changes the machine, so
# the test skips itself (status 77) when it is not root or when curvatel is already
# installed, which it leaves alone.
#
# Usage: install_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Only where asked for (`ctest --preset package` sets CURVATEL_PACKAGE_TEST=1): a plain
# `ctest` in a build folder must not install anything on the machine.
[ "${CURVATEL_PACKAGE_TEST:-}" = 1 ] || skip "not asked for (ctest --preset package)"
[ "$(id -u)" -eq 0 ] || skip "installing the package needs root"
# One package test at a time on the machine (several build folders may run theirs): the
# others wait here, then find the system as the first one left it.
exec 9>/run/lock/curvatel-package-test
flock -w 240 9 || fail "another package test holds /run/lock/curvatel-package-test"
if dpkg-query -W -f='${Status}' curvatel 2>/dev/null | grep -q 'install ok installed'; then
  skip "a curvatel package is already installed; it is left as it is"
fi

work=$(mktemp -d)
chmod 755 "$work"  # apt reads the package as its own unprivileged user
installed=no
cleanup() {
  if [ "$installed" = yes ]; then
    dpkg --purge curvatel >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack did not make the package"; }
debs=("$work"/package/curvatel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single curvatel_*.deb in $work/package"
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libchafa0 libsdl2-2.0-0; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

installed=yes
(cd "$(dirname "$deb")" && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
  -o DPkg::Lock::Timeout=120 "./$(basename "$deb")" >"$work/apt.log" 2>&1) ||
  { cat "$work/apt.log" >&2; fail "apt-get could not install the package"; }

for file in /usr/bin/curvatel /usr/libexec/curvatel/curvatel-screen \
  /usr/share/man/man1/curvatel.1.gz \
  /usr/share/doc/curvatel/README.md /usr/share/doc/curvatel/LICENSE \
  /usr/share/doc/curvatel/copyright /usr/share/applications/curvatel.desktop \
  /usr/share/icons/hicolor/scalable/apps/curvatel.svg; do
  [ -f "$file" ] || fail "the package did not install $file"
done
zcat /usr/share/man/man1/curvatel.1.gz | grep -q "curvatel $version" ||
  fail "the manual page does not carry version $version"
# The window front-end opens SDL itself: starting the program must not load it.
for program in /usr/bin/curvatel /usr/libexec/curvatel/curvatel-screen; do
  if ldd "$program" | grep -q libSDL2; then fail "$program links SDL"; fi
done
# The window runs in the companion, found where the package put it: without a display
# it says so, not that the companion is missing.
window=$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/curvatel --window 2>&1) || true
[[ "$window" != *"non posso avviare curvatel-screen"* ]] || fail "curvatel --window did not find its companion: $window"

[ "$(/usr/bin/curvatel --version)" = "curvatel $version" ] ||
  fail "curvatel --version says '$(/usr/bin/curvatel --version)'"

# Enter on the title screen, the graph of function one, a key, entry 16.
printf '\n1\n 16\n' >"$work/keys"
status=0
/usr/bin/curvatel --headless --keys "$work/keys" --snapshots "$work/shots" || status=$?
[ "$status" -eq 0 ] || fail "the headless session ended with status $status"
grep -q '16) Uscita' "$work/shots/0002.json" || fail "snapshot 0002 is not the menu"
grep -q '"mode": "graphics"' "$work/shots/0003.json" || fail "snapshot 0003 is not a graph page"
[ "$(head -c 8 "$work/shots/0003.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "0003.png is not a PNG file"

# dpkg removes it without apt's second reading of the package lists.
dpkg --purge curvatel >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg could not remove the package"; }
installed=no
[ ! -e /usr/bin/curvatel ] || fail "/usr/bin/curvatel is still there after removal"
echo "curvatel $version: package built, installed, run and removed"
