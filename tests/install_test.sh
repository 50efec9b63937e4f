#!/bin/sh
# cmake --install of the build into a scratch prefix gives the launcher, the program, its catalogue,
# the desktop entry and the icon, also from a build of nothing but the program, as scripts/demo makes
# it. Then, with a stand-in for the program behind it, the launcher is checked: the working
# directory it starts the program in, and the catalogue it keeps there.
# Usage: install_test.sh <cmake> <build dir> [<ninja>]
set -eu
cmake=$1
build=$2
ninja=${3:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# What the install takes from the build besides the program: building the program makes it too.
if [ -n "$ninja" ] && [ -f "$build/build.ninja" ]; then
    "$ninja" -C "$build" -t commands meshwright | grep -q "meshwright\.png" ||
        fail "building only the program leaves out the icon that the install takes"
fi
"$cmake" --install "$build" --prefix "$scratch/prefix" >/dev/null || fail "cmake --install failed"

launcher="$scratch/prefix/bin/meshwright"
program="$scratch/prefix/libexec/meshwright/meshwright"
shipped="$scratch/prefix/share/meshwright/VorpSL4700Meshwright.ini"
[ -x "$launcher" ] || fail "no launcher at bin/meshwright"
[ -x "$program" ] || fail "no program at libexec/meshwright/meshwright"
[ -f "$shipped" ] || fail "no catalogue at share/meshwright"

# The desktop entry starts the launcher by name and shows the installed icon.
entry="$scratch/prefix/share/applications/meshwright.desktop"
icon="$scratch/prefix/share/icons/hicolor/256x256/apps/meshwright.png"
[ -f "$entry" ] || fail "no desktop entry at share/applications"
grep -qx 'Exec=meshwright' "$entry" || fail "desktop entry does not start bin/meshwright"
grep -qx 'Icon=meshwright' "$entry" || fail "desktop entry names another icon"
[ -f "$icon" ] || fail "no icon at $icon"
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "the icon is no PNG"
[ "$(stat -c %s "$icon")" -gt 1000 ] || fail "the icon holds no picture"

# The stand-in reports where it runs and what it was given.
printf '#!/bin/sh\necho "$(pwd)|$*"\n' >"$program"
home="$scratch/home with blank"
mkdir -p "$home"
workdir="$home/.local/share/Meshwright"

# Through a symbolic link, as a desktop's bin folder might hold it.
ln -s "$launcher" "$scratch/linked"
out=$(HOME="$home" "$scratch/linked" --one "two words")
[ "$out" = "$workdir|--one two words" ] || fail "started as: $out"
cmp -s "$shipped" "$workdir/VorpSL4700Meshwright.ini" || fail "shipped catalogue not copied"
[ "$(stat -c %a "$workdir")" = 700 ] || fail "working directory is not private"

# The user's own catalogue stays while the installed one is the same.
echo "[English]" >"$workdir/VorpSL4700Meshwright.ini"
HOME="$home" "$launcher" >/dev/null
[ "$(cat "$workdir/VorpSL4700Meshwright.ini")" = "[English]" ] || fail "user's catalogue replaced"

# An upgrade brings a changed catalogue: it replaces the working copy, and the user's copy is kept.
printf '\n[Extra]\n_New=new text\n' >>"$shipped"
HOME="$home" "$launcher" >/dev/null
cmp -s "$shipped" "$workdir/VorpSL4700Meshwright.ini" || fail "changed catalogue not refreshed"
[ "$(cat "$workdir/VorpSL4700Meshwright.ini.old")" = "[English]" ] || fail "user's catalogue not kept as .old"
rm "$workdir/VorpSL4700Meshwright.ini.old"
HOME="$home" "$launcher" >/dev/null
[ ! -e "$workdir/VorpSL4700Meshwright.ini.old" ] || fail "an unchanged catalogue was copied again"

# A catalogue from an install that did not yet record what it shipped is refreshed too.
rm "$workdir/.VorpSL4700Meshwright.ini.shipped"
echo "[English]" >"$workdir/VorpSL4700Meshwright.ini"
HOME="$home" "$launcher" >/dev/null
cmp -s "$shipped" "$workdir/VorpSL4700Meshwright.ini" || fail "catalogue of an older install not refreshed"

# Without a shipped catalogue the program still starts (its texts are empty).
rm "$workdir/VorpSL4700Meshwright.ini" "$shipped"
out=$(HOME="$home" "$launcher")
[ "$out" = "$workdir|" ] || fail "without catalogue: $out"
echo "install ok"
