#!/bin/sh
# Started in a folder without the text catalogue, the program runs on with empty texts and says so
# in one line on stderr that names the file it looked for and the installed launcher's way round
# it; started beside the catalogue it says nothing. The program runs offscreen in a network
# namespace of this test's own, where its start-up check reaches no network, and is ended by
# SIGTERM as at the end of a session once its close-message socket shows that it stands.
# Usage: catalogue_warning_test.sh <program> <catalogue>
set -u
program=$1
catalogue=$2
scratch=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A network namespace of this test's own: as root, or as root of a user namespace where allowed.
if unshare --net true 2>/dev/null; then
    isolate="unshare --net"
elif unshare --map-root-user --net true 2>/dev/null; then
    isolate="unshare --map-root-user --net"
else
    echo "cannot make a network namespace here: skipped"
    exit 77
fi

# run_in <folder>: runs the program there until it stands, ends it; its stderr is in $scratch/err.
run_in() {
    folder=$1
    runtime=$(mktemp -d "$scratch/runtime.XXXXXX") # private, as the lock and socket folder must be
    (cd "$folder" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
        QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" $isolate "$program") \
        >"$scratch/out" 2>"$scratch/err" </dev/null &
    pid=$!
    tries=0
    until [ -S "$runtime/VorpSkylantern4700Meshwright.sock" ]; do
        kill -0 "$pid" 2>/dev/null || fail "the program ended at start-up in $folder: $(cat "$scratch/err")"
        tries=$((tries + 1))
        [ "$tries" -le 1200 ] || fail "the program did not start within 120 s in $folder"
        sleep 0.1
    done
    kill -TERM "$pid"
    wait "$pid"
    status=$?
    pid=
    [ "$status" -eq 0 ] || fail "SIGTERM did not end the program cleanly (status $status) in $folder"
    [ ! -s "$scratch/out" ] || fail "wrote to stdout: $(cat "$scratch/out")"
}

# No catalogue: one line, with the file's full path and the launcher's folder.
empty="$scratch/no catalogue"
mkdir "$empty"
run_in "$empty"
[ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "stderr is not one line: $(cat "$scratch/err")"
grep -q '^meshwright: ' "$scratch/err" || fail "no program name: $(cat "$scratch/err")"
grep -qF "$empty/VorpSL4700Meshwright.ini" "$scratch/err" || fail "no full path: $(cat "$scratch/err")"
grep -qF '~/.local/share/Meshwright' "$scratch/err" || fail "no word of the launcher: $(cat "$scratch/err")"

# The catalogue there: nothing at all on stderr.
beside="$scratch/with catalogue"
mkdir "$beside"
cp "$catalogue" "$beside/VorpSL4700Meshwright.ini"
run_in "$beside"
[ ! -s "$scratch/err" ] || fail "stderr with the catalogue present: $(cat "$scratch/err")"
echo ok
