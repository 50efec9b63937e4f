#!/bin/sh
# The install from a build that made nothing but the program, as scripts/demo builds it:
# cmake --install into a scratch prefix gives the launcher, the program, its catalogue, the desktop
# entry and the icon. Usage: install_test.sh <cmake> <build dir>
set -eu
cmake=$1
build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# As in a build that never made the icon's own target.
rm -f "$build/meshwright.png"
"$cmake" --build "$build" --target meshwright >/dev/null || fail "the program's build failed"
"$cmake" --install "$build" --prefix "$scratch/prefix" >/dev/null || fail "cmake --install failed"

prefix="$scratch/prefix"
[ -x "$prefix/bin/meshwright" ] || fail "no launcher at bin/meshwright"
[ -x "$prefix/libexec/meshwright/meshwright" ] || fail "no program at libexec/meshwright/meshwright"
[ -f "$prefix/share/meshwright/VorpSL4700Meshwright.ini" ] || fail "no catalogue at share/meshwright"

# The desktop entry starts the launcher by name and shows the installed icon.
entry="$prefix/share/applications/meshwright.desktop"
icon="$prefix/share/icons/hicolor/256x256/apps/meshwright.png"
[ -f "$entry" ] || fail "no desktop entry at share/applications"
grep -qx 'Exec=meshwright' "$entry" || fail "desktop entry does not start bin/meshwright"
grep -qx 'Icon=meshwright' "$entry" || fail "desktop entry names another icon"
[ -f "$icon" ] || fail "no icon at $icon"
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "the icon is no PNG"
[ "$(stat -c %s "$icon")" -gt 1000 ] || fail "the icon holds no picture"
echo "install ok"
